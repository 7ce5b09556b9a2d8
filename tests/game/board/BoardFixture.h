#pragma once

// A level scene on the virtual clock, built from a fixture level file or from
// a board written in the test, with the game's resources, a recording audio
// engine and a seeded random generator.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ElementKind.h"
#include "LayerTeach.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "support/AssetLookup.h"
#include "tools/MusicHelper.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

namespace test {

using Board = std::array<std::array<int, 9>, 9>;

/// A cell code: element kind `kind` under the overlay `overlay` (ADD_BUBBLE, ADD_LOCK).
constexpr int withOverlay(int kind, int overlay) {
    return overlay * uiLevelFile::ADD_ID_STEP + kind;
}

/// The element kind a board written in a test names by `word`: a colour 1 to
/// 6, 0 (empty cell), "." (no cell) or the word of a kind in the kinds table
/// ("soft", "fixed", "block3", "colourtool3", "layer2", "goods1", "jewel3");
/// -2 for a word that names no one kind.
inline int kindOfWord(const std::string& word) {
    if (word == ".") return ELEMENT_NONE;
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '0' + ELEMENT_COLOR_LAST) return word[0] - '0';
    kind::NamedKind named;
    return kind::byWord(word, named) && !named.family ? named.id : -2;
}

/// A board row from nine space-separated cells, each a kind's word
/// (`kindOfWord`), with "+bubble" or "+lock" after it for an overlay: "3",
/// "soft", "goods1+lock", "0+bubble".
inline std::array<int, 9> parseRow(const std::string& row) {
    std::array<int, 9> cells{};
    std::istringstream in(row);
    for (size_t c = 0; c < cells.size(); ++c) {
        std::string word;
        in >> word;
        int overlay = ADD_NONE;
        const size_t plus = word.find('+');
        if (plus != std::string::npos) {
            const std::string over = word.substr(plus + 1);
            overlay = over == "bubble" ? ADD_BUBBLE : over == "lock" ? ADD_LOCK : -1;
            word.resize(plus);
        }
        const int kind = kindOfWord(word);
        if (kind == -2 || overlay < 0) ADD_FAILURE() << "cell " << c << " of '" << row << "' names nothing";
        cells[c] = withOverlay(kind, overlay);
    }
    return cells;
}

/// A board from nine rows (`parseRow`).
inline Board parseBoard(const std::vector<std::string>& rows) {
    Board b{};
    for (size_t r = 0; r < b.size() && r < rows.size(); ++r) b[r] = parseRow(rows[r]);
    return b;
}

/// Board rows as `BoardTest::colours()` prints them, one row per text.
inline std::string rowsText(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

/// A board of one code everywhere.
inline Board filledBoard(int code) {
    Board b{};
    for (auto& row : b) row.fill(code);
    return b;
}

/// A checkerboard of two cell codes: no group anywhere, so each test puts its own
/// (a board without a move is reshuffled when it is built).
inline Board checkerBoard(int even, int odd) {
    Board b{};
    for (size_t r = 0; r < 9; ++r)
        for (size_t c = 0; c < 9; ++c) b[r][c] = (r + c) % 2 ? odd : even;
    return b;
}

/// The ice-forming animation ("Node_Effect_ID_17_IceOpear.csb", 30 frames):
/// the board takes taps again before it ends.
constexpr double kIceFormingSeconds = 0.5;

/// A colour row whose refill makes only colour 6.
constexpr std::array<int, 9> kRefill6 = {6, 0, 0, 0, 0, 0, 0, 0, 0};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setView(new engine::View("test", {720, 1280}));
        uiData::resetStaticData();
        uiData::instance = &data;
        Tools::seedRandom(7);
        engine::AudioEngine::setCurrent(&audio);
        LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;
    }

    void TearDown() override {
        engine::Director::instance().reset();
        uiData::instance = nullptr;
        uiData::resetStaticData();
        engine::AudioEngine::setCurrent(nullptr);
    }

    /// Loads tests/fixtures/boards/<name> into the level tables and opens the level scene.
    LayerZoppel* startFixture(const std::string& name) {
        std::ifstream in(std::string(ZOPPEL_TEST_DIR) + "/fixtures/boards/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        LevelFileData level;
        std::string fault;
        if (!uiLevelFile::parse(text.str(), level, fault)) {
            ADD_FAILURE() << name << ": " << fault;
            return nullptr;
        }
        data.applyLevel(level);
        return open();
    }

    /// Opens the level scene on `board` with the given goals (kind, count pairs),
    /// steps and colour row.
    /// Without goals of its own the level gets one no board here can meet (999
    /// fixed hard blocks, in the last slot): a level without goals is won at once.
    LayerZoppel* start(const Board& board, std::vector<std::pair<int, int>> goals = {}, int steps = 20,
                       std::array<int, 9> colours = {1, 2, 3, 0, 0, 0, 0, 0, 0}) {
        LevelFileData level;
        if (goals.empty()) level.tasks[3] = {ELEMENT_FIXED_HARD_BLOCK, 999};
        level.steps = steps;
        for (size_t i = 0; i < goals.size() && i < 4; ++i) level.tasks[i] = {goals[i].first, goals[i].second};
        level.colorRow = colours;
        level.cells = board;
        data.applyLevel(level);
        return open();
    }

    /// Opens the level scene and plays past its goal intro and lesson as a
    /// player does: the intro ends by itself, the lesson's button is tapped once
    /// the lesson has opened.
    LayerZoppel* open() {
        engine::Scene* scene = engine::Scene::create();
        layer = LayerZoppel::create();
        scene->addChild(layer);
        engine::Director::instance().runWithScene(scene);
        if (passIntroOnOpen) {
            passIntro();
        } else {
            removeOverlays();
        }
        return layer;
    }

    /// Takes the goal intro off at once, for a test of what the board does in
    /// the first moments under it.
    void removeOverlays() {
        std::vector<engine::Node*> overlays;
        for (const auto& child : layer->children()) {
            if (dynamic_cast<LayerBase*>(child.get())) overlays.push_back(child.get());
        }
        for (engine::Node* overlay : overlays) overlay->removeFromParent(true);
    }
    /// `open` plays past the intro and the lesson (true) or takes them off at once.
    bool passIntroOnOpen = true;

    void passIntro() {
        for (int i = 0; i < 600 && layer && layer->isCoveredByOverlay(); ++i) {
            LayerTeach* lesson = nullptr;
            for (const auto& child : layer->children()) {
                if (auto* l = dynamic_cast<LayerTeach*>(child.get())) lesson = l;
            }
            if (lesson && lesson->rootNode && lesson->rootNode->scale() >= 0.999f &&
                !lesson->menuButtons.empty()) {
                tapNode(lesson->menuButtons[0]);
            }
            frames(1);
        }
        if (layer && layer->isCoveredByOverlay()) ADD_FAILURE() << "the goal intro or the lesson did not go";
    }

    /// The running scene; an empty one is started when none runs.
    engine::Scene* scene() {
        engine::Director& director = engine::Director::instance();
        if (!director.runningScene()) director.runWithScene(engine::Scene::create());
        return director.runningScene();
    }

    ObjElement* at(int row, int col) const { return layer->elementMap[size_t(row)][size_t(col)]; }
    int colour(int row, int col) const { return at(row, col)->colorID; }
    /// The cells whose colour id is 0 now (blank: cleared and not refilled).
    std::set<std::pair<int, int>> blanks() const {
        std::set<std::pair<int, int>> out;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (colour(r, c) == 0) out.insert({r, c});
        return out;
    }

    /// The board as colour ids, one text line per row ("." for a hole).
    std::string colours() const {
        std::string out;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                const ObjElement* e = at(r, c);
                if (c) out += ' ';
                out += e->colorID < 0 ? std::string(".") : std::to_string(e->colorID);
            }
            out += '\n';
        }
        return out;
    }

    /// A tap (touch began and ended) at a point of the level layer.
    void tapAt(engine::Vec2 local) {
        engine::Director::instance().events().dispatchTap(layer->toWorld(local));
    }
    /// A tap on the centre of a cell.
    void tap(int row, int col) { tapAt(layer->cellCentre(row, col)); }
    /// A tap on the centre of a node (a button of the HUD or of a screen over the level).
    static void tapNode(engine::Node* node) {
        const engine::Size size = node->contentSize();
        engine::Director::instance().events().dispatchTap(node->toWorld({size.width / 2, size.height / 2}));
    }

    /// True when the board takes a tap: a test waits exactly as long as a player must.
    bool idle() const { return layer->takesTap(); }
    /// Runs frames until the move is over: the board takes a tap again, or the
    /// level is decided and the turn loop ends it on the next frame; false (and
    /// a failure) after `limit` frames.
    bool settle(int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (layer->isBoardSettled()) return true;
        }
        ADD_FAILURE() << "the board did not settle in " << limit << " frames";
        return false;
    }

    void seconds(double s) { engine::Director::instance().advanceSeconds(s); }
    void frames(int64_t n) { engine::Director::instance().advanceFrames(n); }

    /// Number of recorded effect plays of `sound` (a resource name such as "soundpop/error.ogg").
    int played(const std::string& sound) const {
        int n = 0;
        for (const auto& call : audio.calls()) {
            if (call.method == "playEffect" && call.file.size() >= sound.size() &&
                call.file.compare(call.file.size() - sound.size(), sound.size(), sound) == 0) {
                ++n;
            }
        }
        return n;
    }

    uiData data;
    engine::HeadlessAudio audio;
    LayerZoppel* layer = nullptr;

private:
    AssetLookup assets_;
};

}  // namespace test
