// Board costs on the virtual clock, with the game's resources and a silent
// audio engine:
//
// - BM_Move: one whole move on a board built in code: the tap, the clear, the
//   falls and the refill, until the board is idle. `ff:1` runs the move through
//   the fast-forward clock, `ff:0` frame by frame for comparison. The time is processor time per move; the
//   counters say how many frames the move took and how many update passes ran for them. Fast-forward goes
//   from one discrete event (a call, an action ending, a timer) to the next, the only moments at which the
//   board's flags change, and the board is checked for idle there: the move ends on its own last frame.
//   `group` picks the move: 2 = a pair in the top row (two cells refill),
//   4 = four in a row at the bottom (four columns fall), 5 = five at the bottom
//   (they merge into a row tool, whose sparkle is a particle system).
// - BM_FullBoardClear: two touching colour tools tapped, which clears the whole
//   board, stepped frame by frame until the board is idle. Each frame's
//   processor time is measured on its own: `worst_us` is the worst frame over
//   all runs (so it catches the machine's hiccups too), `typical_worst_us` the
//   median over the runs of each run's worst frame (the frame that makes the 81
//   clear effects), `mean_us` the mean frame. `visit:1` adds the drawing visit
//   onto a null canvas.
//
// The board is rebuilt before every run (not timed), so every run does the
// same work from the same seed.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/core/Files.h"
#include "engine/core/Scene.h"
#include "tools/Tools.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

using namespace engine;

namespace {

/// Plays nothing and records nothing, so a long run keeps no call list.
class SilentAudio : public AudioEngine {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic(bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    float musicVolume() const override { return 1.0f; }
    void preloadEffect(const std::string&) override {}
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void stopEffect(int) override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}
    void end() override {}
};

using Cells = std::array<std::array<int, 9>, 9>;

/// Colours 1 to 4 so that no two neighbours match: the board has no group of
/// its own and each case puts the one it taps.
Cells patternBoard() {
    Cells b{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) b[static_cast<size_t>(r)][static_cast<size_t>(c)] = (r + 2 * c) % 4 + 1;
    return b;
}

/// Processor time of this thread, in nanoseconds.
int64_t threadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// A level scene on the virtual clock.
class Bench {
public:
    Bench() {
        Files& files = Files::instance();
        files.setAssetRoot(ZOPPEL_ASSET_ROOT);
        files.clearSearchPaths();
        files.addSearchPath("res");
        AudioEngine::setCurrent(&audio_);
    }
    ~Bench() {
        Director::instance().setCanvas(nullptr);
        Director::instance().reset();
        uiData::instance = nullptr;
        uiData::resetStaticData();
        AudioEngine::setCurrent(nullptr);
    }

    /// A fresh level scene on `cells` with 30 steps and refill colours 1 to 4.
    LayerZoppel* open(const Cells& cells, Canvas* canvas) {
        Director& director = Director::instance();
        director.reset();
        director.setView(new View("bench", {720, 1280}));
        director.setCanvas(canvas);
        uiData::resetStaticData();
        uiData::instance = &data_;
        Tools::seedRandom(7);
        LayerZoppel::TASK_POS = LayerZoppel::TASK_POS_BASE;
        LevelFileData level;
        level.steps = 30;
        level.colorRow = {1, 2, 3, 4, 0, 0, 0, 0, 0};
        level.cells = cells;
        // A goal no move here meets (a level without goals is won at once),
        // and a level index past the lessons.
        level.tasks[3] = {ELEMENT_FIXED_HARD_BLOCK, 999};
        data_.applyLevel(level);
        uiData::setCurMapID(3);
        Scene* scene = Scene::create();
        layer_ = LayerZoppel::create();
        scene->addChild(layer_);
        director.runWithScene(scene);
        // The goal intro goes by itself (not timed).
        for (int i = 0; i < 600 && layer_->isCoveredByOverlay(); ++i) director.advanceFrames(1);
        director.advanceFrames(1);
        return layer_;
    }

    void tap(int row, int col) {
        const Vec2 world = layer_->toWorld(layer_->cellCentre(row, col));
        EventDispatcher& events = Director::instance().events();
        events.dispatchTouch(EventDispatcher::Phase::Began, world);
        events.dispatchTouch(EventDispatcher::Phase::Ended, world);
    }

    /// The move is over when the board takes the next tap.
    bool idle() const { return layer_->takesTap(); }

    LayerZoppel* layer() const { return layer_; }

private:
    SilentAudio audio_;
    uiData data_;
    LayerZoppel* layer_ = nullptr;
};

constexpr int kFrameLimit = 1800;  // a move that is not over in 30 s is a fault

/// Fast-forwards to the end of the frame of the next discrete event.
void forwardToNextEvent() {
    Director& director = Director::instance();
    const Ticks next = std::min(director.actions().untilNextEvent(), director.scheduler().untilNextTimer());
    const Ticks frame = director.frameTicks();
    const int64_t frames = next == kNever ? 1 : std::max<int64_t>(1, (next + frame - 1) / frame);
    director.fastForwardFrames(frames);
}

void BM_Move(benchmark::State& state) {
    const bool fastForward = state.range(0) != 0;
    const int group = static_cast<int>(state.range(1));
    Cells cells = patternBoard();
    int tapRow = 0;
    if (group == 2) {
        cells[0][0] = cells[0][1] = 5;
    } else {
        tapRow = 8;
        for (int c = 0; c < group; ++c) cells[8][static_cast<size_t>(c)] = 5;
    }
    Bench bench;
    Director& director = Director::instance();
    uint64_t frames = 0, passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.open(cells, nullptr);
        const uint64_t frames0 = director.frameCount(), passes0 = director.passCount();
        state.ResumeTiming();
        bench.tap(tapRow, 0);
        while (!bench.idle() && director.frameCount() - frames0 < kFrameLimit) {
            if (fastForward) {
                forwardToNextEvent();
            } else {
                director.advanceFrames(1);
            }
        }
        state.PauseTiming();
        if (!bench.idle() || bench.layer()->elementAt(tapRow, 0)->colorID == 5) {
            state.SkipWithError("the move did not clear its group and settle");
            break;
        }
        frames += director.frameCount() - frames0;
        passes += director.passCount() - passes0;
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["passes"] = static_cast<double>(passes) / runs;
}

void BM_FullBoardClear(benchmark::State& state) {
    Cells cells = patternBoard();
    cells[4][4] = 10;
    cells[4][5] = 11;
    Bench bench;
    NullCanvas canvas;
    Director& director = Director::instance();
    int64_t worst = 0, total = 0, frameRuns = 0;
    std::vector<int64_t> worstOfRun;
    for (auto _ : state) {
        state.PauseTiming();
        bench.open(cells, state.range(0) ? &canvas : nullptr);
        state.ResumeTiming();
        int64_t start = threadNanos();
        bench.tap(4, 4);
        int frames = 0;
        int64_t runWorst = 0;
        do {
            director.advanceFrames(1);
            const int64_t end = threadNanos();
            // The tap's own work counts into the first frame.
            worst = std::max(worst, end - start);
            runWorst = std::max(runWorst, end - start);
            total += end - start;
            ++frameRuns;
            ++frames;
            start = threadNanos();
        } while (!bench.idle() && frames < kFrameLimit);
        worstOfRun.push_back(runWorst);
        if (!bench.idle()) {
            state.SkipWithError("the board did not settle after the full clear");
            break;
        }
    }
    std::sort(worstOfRun.begin(), worstOfRun.end());
    state.counters["typical_worst_us"] =
        worstOfRun.empty() ? 0.0 : static_cast<double>(worstOfRun[worstOfRun.size() / 2]) / 1000.0;
    state.counters["frames"] =
        static_cast<double>(frameRuns) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["worst_us"] = static_cast<double>(worst) / 1000.0;
    state.counters["mean_us"] =
        frameRuns ? static_cast<double>(total) / static_cast<double>(frameRuns) / 1000.0 : 0.0;
}

}  // namespace

BENCHMARK(BM_Move)
    ->ArgsProduct({{1, 0}, {2, 4, 5}})
    ->ArgNames({"ff", "group"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullBoardClear)->Arg(0)->Arg(1)->ArgName("visit")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
