#include "EditorBoard.h"

#include "BoardNodes.h"
#include "ElementKind.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

constexpr int kPaletteColumns = 9;
constexpr float kPaletteTop = 500, kPaletteStep = 80, kPaletteLeft = 40;

// The editor's scene, kept between visits of the level scene; its board node.
RefPtr<Scene> editorScene;
RefPtr<Node> boardNode;

std::vector<EditorBoard::Swatch> makePalette() {
    std::vector<EditorBoard::Swatch> out;
    const auto add = [&](int code, bool overlay, const std::string& name) {
        const int i = static_cast<int>(out.size());
        out.push_back({code, overlay, name,
                       kPaletteLeft + kPaletteStep * static_cast<float>(i % kPaletteColumns),
                       kPaletteTop - kPaletteStep * static_cast<float>(i / kPaletteColumns)});
    };
    add(uiLevelFile::NO_CELL, false, "hole (no cell)");
    for (int id = ELEMENT_BLANK; id <= ELEMENT_LAST; ++id) add(id, false, kind::name(id));
    add(ADD_NONE * uiLevelFile::ADD_ID_STEP, true, "no overlay");
    add(ADD_BUBBLE * uiLevelFile::ADD_ID_STEP, true, kind::goalName(-ADD_BUBBLE));
    add(ADD_LOCK * uiLevelFile::ADD_ID_STEP, true, kind::goalName(-ADD_LOCK));
    return out;
}

}  // namespace

const std::vector<EditorBoard::Swatch>& EditorBoard::palette() {
    static const std::vector<Swatch> swatches = makePalette();
    return swatches;
}

bool EditorBoard::showing() {
    const Director& director = Director::instance();
    return editorScene &&
           (director.runningScene() == editorScene.get() || director.nextScene() == editorScene.get());
}

void EditorBoard::open() {
    if (showing()) return;
    // The palette is drawn once per visit of the editor, the board on every change.
    editorScene = Scene::create();
    // The backdrop of zoppel-level show's pictures.
    editorScene->addChild(ColorLayer::create({38, 30, 52, 255}), -10);
    // An overlay swatch shows the overlay on an empty cell.
    for (const Swatch& s : palette()) BoardNodes::addCell(editorScene.get(), s.code, 0, 0, {s.x, s.y});
    boardNode = Node::create();
    editorScene->addChild(boardNode.get());
    Director::instance().replaceScene(editorScene.get());
    // The level's music stops with the level; the editor is quiet.
    AudioEngine::current().stopMusic(false);
}

void EditorBoard::show(const LevelFileData& level) {
    open();
    boardNode->removeAllChildren();
    BoardNodes::addBoard(boardNode.get(), level, {BOARD_X, BOARD_Y});
}
