#pragma once

// What the board and level-scene benchmarks share: a level scene on a board
// written in code, on the virtual clock, with the game's resources and a
// silent audio engine; the boards they play; the processor time of this thread.

#include <time.h>

#include <array>
#include <cstdint>
#include <string>

#include "LayerZoppel/LayerZoppel.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tools/TaskData.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

using Cells = std::array<std::array<int, 9>, 9>;

/// Colours 1 to 4 so that no two neighbours match: the board has no group of
/// its own and each case puts the one it taps.
inline Cells patternBoard() {
    Cells b{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) b[static_cast<size_t>(r)][static_cast<size_t>(c)] = (r + 2 * c) % 4 + 1;
    return b;
}

/// Processor time of this thread, in nanoseconds.
inline int64_t threadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// The monotonic clock, in nanoseconds: for work shared with other threads.
inline int64_t wallNanos() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// A level scene on a board of the benchmark's own. Every level starts from the
/// same seed, so each run does the same work.
class LevelOnBoard {
public:
    LevelOnBoard() {
        engine::Files& files = engine::Files::instance();
        files.setAssetRoot(ZOPPEL_ASSET_ROOT);
        files.clearSearchPaths();
        files.addSearchPath("res");
        engine::AudioEngine::setCurrent(&audio_);
        engine::setLogSink([](const std::string&) {});
    }
    ~LevelOnBoard() {
        engine::Director::instance().setCanvas(nullptr);
        engine::Director::instance().reset();
        uiData::instance = nullptr;
        uiData::resetStaticData();
        engine::AudioEngine::setCurrent(nullptr);
        engine::setLogSink({});
    }
    LevelOnBoard(const LevelOnBoard&) = delete;
    LevelOnBoard& operator=(const LevelOnBoard&) = delete;

    /// The level tables of a level on `cells`, with these goals and steps and
    /// refill colours 1 to 4, at level index 3 (the first without a lesson);
    /// the scene is not built yet.
    void load(const Cells& cells, const std::array<TaskData, 4>& goals, int steps) {
        engine::Director& director = engine::Director::instance();
        director.reset();
        director.setView(new engine::View("bench", {720, 1280}));
        uiData::resetStaticData();
        uiData::instance = &data_;
        Tools::seedRandom(7);
        LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;
        LevelFileData level;
        level.steps = steps;
        level.colorRow = {1, 2, 3, 4, 0, 0, 0, 0, 0};
        level.cells = cells;
        level.tasks = goals;
        data_.applyLevel(level);
        uiData::setCurMapID(3);
    }
    /// Builds and runs the level scene, drawn onto `canvas` (none: not drawn).
    LayerZoppel* build(engine::Canvas* canvas) {
        engine::Director& director = engine::Director::instance();
        director.setCanvas(canvas);
        engine::Scene* scene = engine::Scene::create();
        layer_ = LayerZoppel::create();
        scene->addChild(layer_);
        director.runWithScene(scene);
        return layer_;
    }

    /// A tap on the centre of a cell.
    void tap(int row, int col) {
        engine::Director::instance().events().dispatchTap(layer_->toWorld(layer_->cellCentre(row, col)));
    }
    /// The board takes a tap and no screen covers it.
    bool takesTap() const { return layer_->takesTap() && !layer_->isCoveredByOverlay(); }
    LayerZoppel* layer() const { return layer_; }

private:
    engine::SilentAudio audio_;
    uiData data_;
    LayerZoppel* layer_ = nullptr;
};
