#include "BoardPicture.h"

#include <cstdlib>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/backend/sdl/SoftwareFrame.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

constexpr int CELL = 76;
constexpr int ROWS = uiLevelFile::ROW_LENGTH;

/// Centre of cell (row, col): the 9 x 9 grid centred in the picture, row 0 on top.
Vec2 centreOf(int row, int col) {
    const float middle = BoardPicture::SIDE / 2.0f;
    return {middle + static_cast<float>(CELL * (col - 4)), middle + static_cast<float>(CELL * (4 - row))};
}

/// Adds `node` at the centre of (row, col) with drawing order `z`.
void putAt(Node* parent, Node* node, int row, int col, int z) {
    if (!node) return;
    node->setPosition(centreOf(row, col));
    parent->addChild(node, z);
}

/// The board as nodes: tiles under every cell that exists, then the elements
/// in the level scene's drawing order (tools above goods above the rest, upper
/// rows above lower ones), then the bubbles, which the scene draws above all.
Scene* boardScene(const LevelFileData& level) {
    Scene* scene = Scene::create();
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < ROWS; ++c) {
            const int code = level.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (code == uiLevelFile::NO_CELL) continue;
            const int colour = uiLevelFile::colorIdOf(code), add = uiLevelFile::addIdOf(code);
            putAt(scene,
                  Sprite::create((r + c) % 2 ? "pictures/board/cell_alt.png" : "pictures/board/cell.png"), r,
                  c, -1);
            ObjElement* element = ObjElement::create(colour, add);
            putAt(scene, element, r, c, LayerZoppel::elementZOrder(colour, r));
            if (add == ADD_BUBBLE)
                putAt(scene, Layout::load("elements2/Node_Element_ADD_ID_1.csb"), r, c,
                      LayerZoppel::Z_BUBBLE - r);
        }
    }
    return scene;
}

}  // namespace

bool BoardPicture::write(const LevelFileData& level, const std::string& path, std::string& fault) {
    // Drawn in memory with the engine's own rasteriser: no display is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Director& director = Director::instance();
    director.reset();
    director.setView(new View("zoppel-level", {static_cast<float>(SIDE), static_cast<float>(SIDE)}));
    director.runWithScene(boardScene(level));
    // One frame starts every element's timeline on its first look.
    director.advanceFrames(1);
    SoftwareFrame frame(SIDE, SIDE);
    if (!frame.valid()) {
        fault = "the software frame cannot be made";
        director.reset();
        return false;
    }
    frame.canvas().beginFrame({static_cast<float>(SIDE), static_cast<float>(SIDE)}, {38, 30, 52, 255});
    director.runningScene()->visit(frame.canvas(), Transform{}, 255, Color3{});
    const bool saved = frame.savePng(path);
    director.reset();
    if (!saved) fault = "cannot write " + path;
    return saved;
}
