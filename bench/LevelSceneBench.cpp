// The level scene as a whole (background, HUD, tray, turn loop, goals, intro)
// on the virtual clock, with the game's resources and a silent audio engine:
//
// - BM_BusiestFrame: two touching colour tools tapped on a board whose four
//   colours are all goals, so the whole board clears and every cleared
//   element flies to its goal slot, with the clear effects, the particle
//   bursts on the goal icons as the pictures land, the HUD refresh and the
//   turn loop running; stepped frame by frame until the board takes a tap and
//   every picture has landed. Each frame's processor time is measured on its
//   own: `worst_us` is the worst frame over all runs, `typical_worst_us` the
//   median over the runs of each run's worst frame, `mean_us` the mean.
//   `visit:1` adds the drawing visit onto a null canvas, `visit:2` draws
//   every frame at 720 x 1280 with the own rasteriser (`PixelCanvas`, its
//   frame begun and ended as the browser's frames are; the pictures
//   decoded in a run before the timed ones) on `threads` threads, each
//   drawing a band of rows; as the bands are drawn on other threads too,
//   these frames are measured by the monotonic clock rather than by the
//   processor time of the frame's thread. `stills:0` draws the level's
//   still parts (background, tray and tiles) every frame as well, rather than
//   copying them from their pictures (`stills:1`, as the game does).
// - BM_BoardAtRest: the level at rest (nothing moving but the HUD's idle
//   animations) drawn at 720 x 1280 on `threads` threads, wall time per frame;
//   `screen_copies` is that time over the time of the limit loop measured in
//   the same run, one copy of a whole 720 x 1280 screen (BM_ScreenCopy).
// - BM_WholeLevel: a whole level as a player meets it: the scene built, its
//   goal intro waited out, then 25 moves, each a tap on the first cell of the
//   hint group followed by the clock until the board takes a tap again and
//   one frame more (the turn loop's look). `ff:1` runs the clock through
//   fast-forward, `ff:0` frame by frame. The time is processor time per
//   level; `frames` and `passes` say how many frames that was and how many
//   update passes ran for them.
//
// - BM_LevelOpen: a level opened: the level scene built (background, HUD,
//   tray, board) and its first frame run, processor time per opening. With
//   `new_tray:1` the levels opened take turns between two board shapes (the
//   whole board, and one with a hole of 3 x 3 cells in its middle), so every
//   opening works its tray out anew; with `new_tray:0` the same shape is
//   opened again and takes the tray it made before.
//
// Every run starts from the same seed, so each does the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "LevelOnBoard.h"
#include "ObjCollectTask.h"
#include "ObjElement.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/backend/pixels/PixelCanvas.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {

/// Blocks of 2 x 2 cells of one colour, colours 1 to 4: a group of four
/// (or more) everywhere.
Cells blockBoard() {
    Cells b{};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            b[static_cast<size_t>(r)][static_cast<size_t>(c)] = (r / 2 + 2 * (c / 2)) % 4 + 1;
    return b;
}

/// Cleared pictures on their way to a goal slot.
bool picturesInFlight(const LevelOnBoard& bench) {
    for (const auto& child : bench.layer()->children()) {
        if (dynamic_cast<ObjCollectTask*>(child.get())) return true;
    }
    return false;
}

constexpr int kFrameLimit = 3600;

/// Draws the still parts of the level under `node` every frame, as if they were not still.
void drawStillPartsEachFrame(Node* node) {
    node->setStill(false);
    for (const auto& child : node->children()) drawStillPartsEachFrame(child.get());
}

/// The limit loop: a whole 720 x 1280 screen of pixels copied.
struct ScreenCopy {
    std::vector<uint32_t> from = std::vector<uint32_t>(720 * 1280, 0xff203040u);
    std::vector<uint32_t> to = std::vector<uint32_t>(720 * 1280);
    void operator()() {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    /// The nanoseconds of one copy: the quickest of a few rounds of many.
    int64_t nanos() {
        int64_t best = INT64_MAX;
        for (int round = 0; round < 5; ++round) {
            const int64_t start = wallNanos();
            for (int i = 0; i < 50; ++i) (*this)();
            best = std::min(best, (wallNanos() - start) / 50);
        }
        return best;
    }
};

void BM_ScreenCopy(benchmark::State& state) {
    ScreenCopy copy;
    for (auto _ : state) copy();
}

void BM_BoardAtRest(benchmark::State& state) {
    const bool stills = state.range(0) != 0;
    LevelOnBoard bench;
    PixelCanvas pixels(PixelOrder::RgbaBytes);
    std::vector<uint32_t> frame(720 * 1280);
    pixels.setTarget(frame.data(), 720, 1280, 720 * 4);
    pixels.setDrawThreads(static_cast<int>(state.range(1)));
    bench.load(patternBoard(), {{{1, 999}, {2, 999}, {3, 999}, {4, 999}}}, 30);
    bench.build(nullptr);
    if (!stills) drawStillPartsEachFrame(bench.layer());
    for (int i = 0; i < 600 && !bench.takesTap(); ++i) Director::instance().advanceFrames(1);
    if (state.range(2) != 0) {
        // The still parts alone: everything else of the level hidden.
        for (const auto& child : bench.layer()->children()) {
            Node* part = child.get();
            child->setVisible(part->name() == "Node_board_tray" || part->childByName("Sprite_bg") != nullptr);
        }
    }
    Director::instance().setCanvas(&pixels);
    const auto step = [&] {
        pixels.beginFrame({720, 1280});
        Director::instance().advanceFrames(1);
        pixels.endFrame();
    };
    for (int i = 0; i < 10; ++i) step();  // the pictures decoded and the still ones made
    int64_t total = 0, frames = 0;
    for (auto _ : state) {
        const int64_t start = wallNanos();
        step();
        total += wallNanos() - start;
        ++frames;
    }
    Director::instance().setCanvas(nullptr);
    const double copy = static_cast<double>(ScreenCopy().nanos());
    const double mean = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
    state.counters["frame_us"] = mean / 1000.0;
    state.counters["copy_us"] = copy / 1000.0;
    state.counters["screen_copies"] = copy > 0 ? mean / copy : 0.0;
}

void BM_BusiestFrame(benchmark::State& state) {
    Cells cells = patternBoard();
    cells[4][4] = ELEMENT_TOOL_CHANGE;
    cells[4][5] = ELEMENT_TOOL_CHANGE + 1;
    LevelOnBoard bench;
    NullCanvas canvas;
    PixelCanvas pixels(PixelOrder::RgbaBytes);
    std::vector<uint32_t> frame(720 * 1280);
    pixels.setTarget(frame.data(), 720, 1280, 720 * 4);
    const int visit = static_cast<int>(state.range(0));
    const bool stills = state.range(2) != 0;
    if (visit == 2) pixels.setDrawThreads(static_cast<int>(state.range(1)));
    const auto now = [visit] { return visit == 2 ? wallNanos() : threadNanos(); };
    Canvas* drawOn = visit == 1 ? static_cast<Canvas*>(&canvas) : visit == 2 ? &pixels : nullptr;
    // One frame; a drawn one is begun and ended as the browser's frames are.
    const auto step = [&] {
        if (visit == 2) pixels.beginFrame({720, 1280});
        Director::instance().advanceFrames(1);
        if (visit == 2) pixels.endFrame();
    };
    // The level up to its first tap, undrawn (the goal intro's frames are not
    // what is measured), then one drawn frame of the board at rest.
    const auto clearBoard = [&] {
        bench.load(cells, {{{1, 999}, {2, 999}, {3, 999}, {4, 999}}}, 30);
        bench.build(nullptr);
        if (!stills) drawStillPartsEachFrame(bench.layer());
        for (int i = 0; i < 600 && !bench.takesTap(); ++i) step();
        Director::instance().setCanvas(drawOn);
        step();
    };
    if (visit == 2) {
        // The pictures of the clear are decoded once, as a player has seen them before.
        clearBoard();
        bench.tap(4, 4);
        for (int i = 0; i < kFrameLimit && (!bench.takesTap() || picturesInFlight(bench)); ++i) step();
    }
    int64_t worst = 0, total = 0, frameRuns = 0;
    long picturesMade = 0;  // still pictures made again during the timed clears
    std::vector<int64_t> worstOfRun;
    int flights = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearBoard();
        state.ResumeTiming();
        int64_t runWorst = 0;
        const long made0 = Director::instance().stillLayers().picturesMade();
        int64_t start = now();
        bench.tap(4, 4);
        int frames = 0;
        do {
            step();
            const int64_t end = now();
            worst = std::max(worst, end - start);
            runWorst = std::max(runWorst, end - start);
            total += end - start;
            ++frameRuns;
            ++frames;
            if (frames == 30) {
                state.PauseTiming();
                for (const auto& child : bench.layer()->children())
                    flights += dynamic_cast<ObjCollectTask*>(child.get()) != nullptr;
                state.ResumeTiming();
            }
            start = now();
        } while ((!bench.takesTap() || picturesInFlight(bench)) && frames < kFrameLimit);
        if (!bench.takesTap()) {
            state.SkipWithError("the board did not settle after the full clear");
            break;
        }
        worstOfRun.push_back(runWorst);
        picturesMade += Director::instance().stillLayers().picturesMade() - made0;
    }
    std::sort(worstOfRun.begin(), worstOfRun.end());
    state.counters["typical_worst_us"] =
        worstOfRun.empty() ? 0.0 : static_cast<double>(worstOfRun[worstOfRun.size() / 2]) / 1000.0;
    const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["frames"] = static_cast<double>(frameRuns) / runs;
    state.counters["flights"] = flights / runs;
    state.counters["pictures_made"] = static_cast<double>(picturesMade) / runs;
    state.counters["worst_us"] = static_cast<double>(worst) / 1000.0;
    state.counters["mean_us"] =
        frameRuns ? static_cast<double>(total) / static_cast<double>(frameRuns) / 1000.0 : 0.0;
}

void BM_WholeLevel(benchmark::State& state) {
    const bool fastForward = state.range(0) != 0;
    LevelOnBoard bench;
    Director& director = Director::instance();
    auto advance = [&] {
        if (fastForward) {
            director.fastForwardToNextEvent();
        } else {
            director.advanceFrames(1);
        }
    };
    uint64_t frames = 0, passes = 0;
    int moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // 30 steps and a goal no 25 moves meet: every move is played.
        bench.load(blockBoard(), {{{1, 999}, {}, {}, {}}}, 30);
        const uint64_t frames0 = director.frameCount(), passes0 = director.passCount();
        state.ResumeTiming();
        LayerZoppel* level = bench.build(nullptr);
        while (!bench.takesTap() && director.frameCount() - frames0 < kFrameLimit) advance();
        for (int move = 0; move < 25 && !level->isGameOver; ++move) {
            const ObjElement* target =
                level->hintElements.empty() ? nullptr : level->hintElements.front().get();
            if (!target) break;
            bench.tap(target->mapRow, target->mapCol);
            ++moves;
            const uint64_t started = director.frameCount();
            while (!bench.takesTap() && !level->isGameOver && director.frameCount() - started < kFrameLimit)
                advance();
            director.fastForwardFrames(1);
        }
        state.PauseTiming();
        if (uiData::curTaskMoveSteps != 5) {
            state.SkipWithError(
                ("the level did not play its 25 moves: " + std::to_string(uiData::curTaskMoveSteps) +
                 " steps left, " + std::to_string(moves))
                    .c_str());
            break;
        }
        frames += director.frameCount() - frames0;
        passes += director.passCount() - passes0;
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["passes"] = static_cast<double>(passes) / runs;
    state.counters["moves"] = moves / runs;
}

void BM_LevelOpen(benchmark::State& state) {
    const bool newTray = state.range(0) != 0;
    LevelOnBoard bench;
    Director& director = Director::instance();
    Cells holed = patternBoard();
    for (int r = 3; r < 6; ++r)
        for (int c = 3; c < 6; ++c) holed[static_cast<size_t>(r)][static_cast<size_t>(c)] = ELEMENT_NONE;
    const Cells shapes[2] = {patternBoard(), holed};
    int opened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.load(shapes[newTray ? opened % 2 : 0], {{{1, 99}, {}, {}, {}}}, 30);
        state.ResumeTiming();
        bench.build(nullptr);
        director.advanceFrames(1);
        ++opened;
    }
}

}  // namespace

BENCHMARK(BM_LevelOpen)->Arg(1)->Arg(0)->ArgName("new_tray")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestFrame)
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Args({2, 1, 0})
    ->Args({2, 1, 1})
    ->Args({2, 2, 1})
    ->Args({2, 3, 1})
    ->Args({2, 4, 0})
    ->Args({2, 4, 1})
    ->ArgNames({"visit", "threads", "stills"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardAtRest)
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({0, 4, 0})
    ->Args({1, 4, 0})
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Args({0, 4, 1})
    ->Args({1, 4, 1})
    ->ArgNames({"stills", "threads", "still_parts_only"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(0)->ArgName("ff")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
