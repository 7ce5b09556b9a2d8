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

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "LevelOnBoard.h"
#include "ObjElement.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

/// The level scene of the board cases on `cells`: 30 steps and a goal no move
/// here meets (a level without goals is won at once), past its goal intro.
LayerZoppel* open(LevelOnBoard& bench, const Cells& cells, Canvas* canvas) {
    bench.load(cells, {{{}, {}, {}, {ELEMENT_FIXED_HARD_BLOCK, 999}}}, 30);
    LayerZoppel* layer = bench.build(canvas);
    Director& director = Director::instance();
    for (int i = 0; i < 600 && layer->isCoveredByOverlay(); ++i) director.advanceFrames(1);
    director.advanceFrames(1);
    return layer;
}

/// The move is over when the board takes the next tap.
bool idle(const LevelOnBoard& bench) {
    return bench.layer()->takesTap();
}

constexpr int kFrameLimit = 1800;  // a move that is not over in 30 s is a fault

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
    LevelOnBoard bench;
    Director& director = Director::instance();
    uint64_t frames = 0, passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        open(bench, cells, nullptr);
        const uint64_t frames0 = director.frameCount(), passes0 = director.passCount();
        state.ResumeTiming();
        bench.tap(tapRow, 0);
        while (!idle(bench) && director.frameCount() - frames0 < kFrameLimit) {
            if (fastForward) {
                director.fastForwardToNextEvent();
            } else {
                director.advanceFrames(1);
            }
        }
        state.PauseTiming();
        if (!idle(bench) || bench.layer()->elementAt(tapRow, 0)->colorID == 5) {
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
    LevelOnBoard bench;
    NullCanvas canvas;
    Director& director = Director::instance();
    int64_t worst = 0, total = 0, frameRuns = 0;
    std::vector<int64_t> worstOfRun;
    for (auto _ : state) {
        state.PauseTiming();
        open(bench, cells, state.range(0) ? &canvas : nullptr);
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
        } while (!idle(bench) && frames < kFrameLimit);
        worstOfRun.push_back(runWorst);
        if (!idle(bench)) {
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
