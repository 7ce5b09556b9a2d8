// The board's rules alone (board::Board), on the 200 shipped levels:
//
// - BM_SettledMove: one tap to a settled board on each level's opening board
//   (the first cell of its hint group), every level in turn. Each move is timed
//   on its own (steady clock): `median_us` and `worst_us` are over the moves
//   (the worst catches the machine's hiccups too); the time shown is per move
//   and includes copying the opening board (see BM_Copy).
// - BM_IdealMove: the limit loop, the least a move could cost on the same
//   boards: the tapped group's flood fill on a plain array of kinds, its cells
//   emptied and every column closed up from below, with no refill, timing or
//   goals. BM_SettledMove / BM_IdealMove is what the rules cost beyond that.
// - BM_Copy: a copy of a board in the middle of a level (level 100 after five
//   moves, its queue of timed work empty), what a search pays for a rollout.
// - BM_PlayerPlays: 100 plays of the `player` policy of a level on the model,
//   as zoppel-autoplay plays them, in processor time; `level` picks the level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "HundredPlays.h"
#include "LevelPlayer.h"
#include "board/Board.h"
#include "engine/core/Files.h"

namespace {

using board::Board;

/// The shipped levels as the model takes them, read once.
const std::vector<board::Level>& shippedLevels() {
    static const std::vector<board::Level> levels = [] {
        engine::Files::instance().setAssetRoot(ZOPPEL_ASSET_ROOT);
        autoplay::LevelPlayer files;  // the resource folders
        std::vector<board::Level> all;
        for (int i = 0; i < 200; ++i) {
            board::Level level;
            std::string fault;
            if (autoplay::loadModelLevel(i, level, fault)) all.push_back(level);
        }
        return all;
    }();
    return levels;
}

/// Every level's opening board, settled, and the cell its first move taps.
struct Opening {
    Board board;
    int row = 0;
    int col = 0;
};

const std::vector<Opening>& openings() {
    static const std::vector<Opening> all = [] {
        std::vector<Opening> out;
        for (const board::Level& level : shippedLevels()) {
            Opening o{Board(level, 1), 0, 0};
            o.board.settle();
            if (o.board.hintCells().empty()) continue;
            o.row = o.board.hintCells().front() / Board::COLS;
            o.col = o.board.hintCells().front() % Board::COLS;
            out.push_back(o);
        }
        return out;
    }();
    return all;
}

/// The steady clock in microseconds.
double microseconds() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_SettledMove(benchmark::State& state) {
    const std::vector<Opening>& all = openings();
    std::vector<double> times;
    size_t i = 0;
    for (auto _ : state) {
        const Opening& o = all[i++ % all.size()];
        const double start = microseconds();
        Board b = o.board;
        const bool taken = b.tap(o.row, o.col);
        const bool settled = b.settle();
        benchmark::DoNotOptimize(b);
        times.push_back(microseconds() - start);
        if (!taken || !settled) {
            state.SkipWithError("a move of an opening board was refused or never settled");
            return;
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["worst_us"] = times.empty() ? 0.0 : times.back();
    state.counters["boards"] = static_cast<double>(all.size());
}

void BM_IdealMove(benchmark::State& state) {
    const std::vector<Opening>& all = openings();
    size_t i = 0;
    for (auto _ : state) {
        const Opening& o = all[i++ % all.size()];
        std::array<int, Board::ROWS * Board::COLS> kinds{};
        for (int c = 0; c < Board::ROWS * Board::COLS; ++c)
            kinds[static_cast<size_t>(c)] = o.board.at(c / 9, c % 9).kind;
        // The group's flood fill with a stack of cells.
        const int target = kinds[static_cast<size_t>(o.row * Board::COLS + o.col)];
        std::array<int, Board::ROWS * Board::COLS> stack{};
        int depth = 0;
        stack[static_cast<size_t>(depth++)] = o.row * Board::COLS + o.col;
        kinds[static_cast<size_t>(o.row * Board::COLS + o.col)] = ELEMENT_BLANK;
        while (depth > 0) {
            const int at = stack[static_cast<size_t>(--depth)];
            const int r = at / Board::COLS, c = at % Board::COLS;
            const int next[4][2] = {{r, c - 1}, {r - 1, c}, {r, c + 1}, {r + 1, c}};
            for (const auto& n : next) {
                if (!Board::onBoard(n[0], n[1])) continue;
                int& k = kinds[static_cast<size_t>(n[0] * Board::COLS + n[1])];
                if (k != target) continue;
                k = ELEMENT_BLANK;
                stack[static_cast<size_t>(depth++)] = n[0] * Board::COLS + n[1];
            }
        }
        // Each column closed up from below.
        for (int c = 0; c < Board::COLS; ++c) {
            int to = Board::ROWS - 1;
            for (int r = Board::ROWS - 1; r >= 0; --r) {
                const int k = kinds[static_cast<size_t>(r * Board::COLS + c)];
                if (k == ELEMENT_BLANK) continue;
                kinds[static_cast<size_t>(r * Board::COLS + c)] = ELEMENT_BLANK;
                kinds[static_cast<size_t>(to-- * Board::COLS + c)] = k;
            }
        }
        benchmark::DoNotOptimize(kinds);
    }
}

void BM_Copy(benchmark::State& state) {
    Board middle(shippedLevels()[99], 1);
    middle.settle();
    for (int m = 0; m < 5 && !middle.hintCells().empty(); ++m) {
        middle.tap(middle.hintCells().front() / Board::COLS, middle.hintCells().front() % Board::COLS);
        middle.settle();
    }
    for (auto _ : state) {
        Board copy = middle;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_PlayerPlays(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const board::Level& tables = shippedLevels()[static_cast<size_t>(level - 1)];
    playHundred(state, level,
                [&](int index, uint64_t seed, autoplay::PlayResult& result, std::string& fault) {
                    return autoplay::playModel(tables, index, seed, autoplay::Policy::Player, result, fault);
                });
}

}  // namespace

BENCHMARK(BM_SettledMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdealMove)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Copy)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PlayerPlays)
    ->Arg(1)
    ->Arg(50)
    ->Arg(120)
    ->Arg(200)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_MAIN();
