// A level played headless, through the runner (`zoppel-sim`'s own code: the
// virtual wall clock and the one-second clock thread move with every frame),
// on the game's resources:
//
// - BM_LevelAtRest: frames of the first level once it takes a tap (after
//   `ready`: the goal intro has gone), with the HUD and the turn loop running.
//   `clock:1` runs them as the runner's `frames` does (the wall clock moves
//   along), `clock:0` steps the director alone. The time is processor time
//   per frame; `realtime_x` says how many times faster than real time (1/60 s
//   per frame) that is.
// - BM_MovesWithSettle: 500 moves in the level scene of a test level with 600
//   steps and goals of 999 (tests/scenarios/levels/long), each a `tapcell` on
//   the first cell of the hint group followed by `settle` (frame by frame until
//   the board takes a tap again), as a script would play them. The counters give the processor time per move:
//   the median over all 500 (`median_us`), over the first and the last hundred
//   (`first100_us`, `last100_us`: a flat run has them alike) and the worst.
// - BM_WholeLevel: level 31 (index 30, 25 steps) played to its end: opened as
//   the runner's `level` command does (scene built), the goal intro waited out
//   as a player would (`ready`), then a move on the hint group and `settle`
//   until the turn loop ends the level or no step is left. The time is
//   processor time per level, the scene it replaces taken down included.
//
// `x_ref` is each figure divided by the time of a fixed reference loop (a flat
// array of 81 cells with eased positions, run in the same process just
// before), which takes out much of the shared machine's ups and downs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "LayerZoppel/LayerZoppel.h"
#include "LevelDump.h"
#include "ObjElement.h"
#include "Runner.h"
#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tools/Tools.h"
#include "tools/uiData.h"

using namespace engine;

namespace {

/// Processor time of this thread, in nanoseconds.
int64_t threadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// The reference: 81 cells, each eased towards a target position, 60 times; the
/// best of five runs, in nanoseconds.
double referenceNanos() {
    struct Cell {
        float x, y, tx, ty;
    };
    std::vector<Cell> cells(81);
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = {float(i % 9) * 76, float(i / 9) * 76, float(i % 9) * 76 + 3, float(i / 9) * 76 - 76};
    }
    int64_t best = 0;
    for (int run = 0; run < 5; ++run) {
        const int64_t start = threadNanos();
        for (int frame = 1; frame <= 60; ++frame) {
            const float p = float(frame) / 60;
            const float eased = -0.5f * (std::cos(3.14159265f * p) - 1);
            for (Cell& c : cells) {
                c.x += (c.tx - c.x) * eased;
                c.y += (c.ty - c.y) * eased;
            }
        }
        benchmark::DoNotOptimize(cells.data());
        const int64_t took = threadNanos() - start;
        if (run == 0 || took < best) best = took;
    }
    return static_cast<double>(best);
}

/// The runner on the game's resources with a fixed seed and start time,
/// started as `zoppel-sim` starts it; log lines are kept quiet.
class Sim {
public:
    explicit Sim(const std::string& resDir = "") {
        Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        setLogSink([](const std::string&) {});
        sim::Options options;
        options.resDir = resDir;
        options.seed = 1;
        options.startMicros = int64_t{1767225600} * 1000000;  // 2026-01-01 00:00:00
        runner_ = std::make_unique<sim::Runner>(options);
        runner_->start();
    }
    ~Sim() {
        runner_.reset();
        setLogSink({});
        Files::instance().clearSearchPaths();
    }

    /// Runs one command line; false (and the benchmark is told) when it fails.
    bool run(const std::string& line, benchmark::State& state) {
        sim::Command command;
        std::istringstream words(line);
        for (std::string w; words >> w;) command.words.push_back(w);
        std::ostringstream out;
        std::string error;
        if (runner_->execute(command, out, error)) return true;
        state.SkipWithError(("'" + line + "': " + error).c_str());
        return false;
    }

    /// A move on the first cell of the hint group (or, when the board offers
    /// only tools, on the first cell whose tap spends a step), then settle.
    bool move(benchmark::State& state) {
        LayerZoppel* level = sim::runningLevel();
        if (!level) {
            state.SkipWithError("no level scene runs");
            return false;
        }
        if (!level->hintElements.empty()) {
            const ObjElement* cell = level->hintElements.front().get();
            return tap(cell->mapRow, cell->mapCol, state) && run("settle", state);
        }
        const int steps = uiData::curTaskMoveSteps;
        for (int r = 0; r < LayerZoppel::ROWS; ++r) {
            for (int c = 0; c < LayerZoppel::COLS; ++c) {
                if (!tap(r, c, state)) return false;
                if (uiData::curTaskMoveSteps != steps) return run("settle", state);
            }
        }
        state.SkipWithError("the board offers no move");
        return false;
    }

    sim::Runner& runner() { return *runner_; }

private:
    bool tap(int row, int col, benchmark::State& state) {
        return run("tapcell " + std::to_string(row) + " " + std::to_string(col), state);
    }

    std::unique_ptr<sim::Runner> runner_;
};

std::string longLevelDir() {
    return std::string(ZOPPEL_ASSET_ROOT) + "/tests/scenarios/levels/long";
}

void BM_LevelAtRest(benchmark::State& state) {
    const bool clock = state.range(0) != 0;
    const double reference = referenceNanos();
    Sim sim;
    if (!sim.run("frames 1", state) || !sim.run("level 0", state) || !sim.run("ready", state)) return;
    Director& director = Director::instance();
    const int64_t start = threadNanos();
    for (auto _ : state) {
        if (clock) {
            sim.runner().frames(1);
        } else {
            director.stepFrameTicks(director.frameTicks());
        }
    }
    const double perFrame = static_cast<double>(threadNanos() - start) /
                            static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["realtime_x"] = 1e9 / 60 / perFrame;
    state.counters["x_ref"] = perFrame / reference;
}

double median(std::vector<int64_t> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[v.size() / 2]);
}

void BM_MovesWithSettle(benchmark::State& state) {
    constexpr int kMoves = 500;
    const double reference = referenceNanos();
    std::vector<int64_t> moves;
    Sim sim(longLevelDir());
    for (auto _ : state) {
        state.PauseTiming();
        moves.clear();
        Tools::seedRandom(1);
        if (!sim.run("level 0", state) || !sim.run("ready", state)) return;
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i) {
            const int64_t start = threadNanos();
            if (!sim.move(state)) return;
            moves.push_back(threadNanos() - start);
        }
        if (uiData::curTaskMoveSteps != 600 - kMoves) {
            state.SkipWithError("not every tap was a move");
            return;
        }
    }
    const auto part = [&](size_t a, size_t b) {
        return std::vector<int64_t>(moves.begin() + static_cast<std::ptrdiff_t>(a),
                                    moves.begin() + static_cast<std::ptrdiff_t>(b));
    };
    state.counters["median_us"] = median(moves) / 1000;
    state.counters["first100_us"] = median(part(0, 100)) / 1000;
    state.counters["last100_us"] = median(part(moves.size() - 100, moves.size())) / 1000;
    state.counters["worst_us"] = static_cast<double>(*std::max_element(moves.begin(), moves.end())) / 1000;
    state.counters["x_ref"] = median(moves) / reference;
}

void BM_WholeLevel(benchmark::State& state) {
    const double reference = referenceNanos();
    int moves = 0;
    Sim sim;
    if (!sim.run("frames 1", state)) return;
    const int64_t start = threadNanos();
    for (auto _ : state) {
        // The same level every time; the scene it replaces is taken down in the
        // timed part, as it is when one level follows another.
        Tools::seedRandom(1);
        if (!sim.run("level 30", state) || !sim.run("ready", state)) return;
        moves = 0;
        for (LayerZoppel* level = sim::runningLevel();
             level && !level->isGameOver && uiData::curTaskMoveSteps > 0 && moves < 100; ++moves) {
            if (!sim.move(state)) return;
        }
    }
    const double perLevel = static_cast<double>(threadNanos() - start) /
                            static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["moves"] = moves;
    state.counters["x_ref"] = perLevel / reference;
}

}  // namespace

BENCHMARK(BM_LevelAtRest)->Arg(1)->Arg(0)->ArgName("clock")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovesWithSettle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
