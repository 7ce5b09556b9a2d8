// The rules model's events tell a presenter everything: on every shipped level,
// played by the player policy with a booster in its third move, the events
// applied in order to a copy of the cells and goal counts give the board's own
// after every move.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "LevelPlayer.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"

namespace {

using board::Board;
using board::Event;
using board::EventType;

/// What a presenter keeps of the board: each cell's kind and overlay, the goal counts.
struct Mirror {
    // Row by row, `first` the kind and `second` the overlay. They are kept apart because most
    // events change just one of them.
    std::array<std::pair<int, int>, Board::ROWS * Board::COLS> cells{};
    std::array<int, board::GOAL_SLOTS> goals{};

    // Serves twice: it makes the copy that the events are applied to, and after each move a new
    // one is made from the board to compare that copy with.
    explicit Mirror(const Board& b) {
        for (int i = 0; i < Board::ROWS * Board::COLS; ++i) {
            cells[static_cast<size_t>(i)] = {b.at(i / Board::COLS, i % Board::COLS).kind,
                                             b.at(i / Board::COLS, i % Board::COLS).overlay};
        }
        for (int i = 0; i < board::GOAL_SLOTS; ++i) goals[static_cast<size_t>(i)] = b.goalLeft(i);
    }
    std::pair<int, int>& at(int row, int col) { return cells[static_cast<size_t>(row * Board::COLS + col)]; }

    // The meaning of `kind` and `other` depends on the event's type. `other` is a new kind for
    // Changed, a row of the same column for Fell, and a column for Reshuffled, where `kind` holds
    // the row. For GoalCounted `kind` is the goal slot.
    void apply(const Event& e) {
        auto& cell = at(e.row, e.col);
        switch (e.type) {
            case EventType::Cleared:
                cell.first = ELEMENT_BLANK;
                // The overlay goes with the cell only if the event names one; otherwise the copy
                // keeps what it has, and a wrong event shows up in the comparison.
                if (e.other != ADD_NONE) cell.second = ADD_NONE;
                break;
            case EventType::Changed:
                cell.first = e.other;
                break;
            case EventType::OverlayRemoved:
                cell.second = ADD_NONE;
                break;
            case EventType::Collected:
                cell.first = ELEMENT_BLANK;
                break;
            case EventType::ToolMade:
            case EventType::Refilled:
                cell.first = e.kind;
                break;
            case EventType::Fell:
                // Only the kinds trade places; overlays stay with their cells. With a blank at one
                // end, the swap also leaves the blank where the piece came from.
                std::swap(cell.first, at(e.other, e.col).first);
                break;
            case EventType::Reshuffled:
                std::swap(cell.first, at(e.kind, e.other).first);
                break;
            case EventType::GoalCounted:
                goals[static_cast<size_t>(e.kind)] -= 1;
                break;
            // Other types leave the copy as it is. If such an event did go with a change of a cell
            // or goal, the comparison after the move would fail.
            default:
                break;
        }
    }

    std::string text() const {
        std::string out;
        for (size_t i = 0; i < cells.size(); ++i) {
            // One number per cell, overlay * 1000 + kind: overlay 2 on kind 8 reads 2008. Column 8
            // is the last of nine and ends the line, so a failed comparison prints as two boards.
            out +=
                std::to_string(cells[i].second * 1000 + cells[i].first) + (i % Board::COLS == 8 ? "\n" : " ");
        }
        out += "goals";
        for (int g : goals) out += " " + std::to_string(g);
        return out;
    }
};

TEST(BoardEvents, AppliedInOrderTheyGiveTheBoardAfterEveryMoveOnEveryShippedLevel) {
    engine::Files& files = engine::Files::instance();
    const std::string savedRoot = files.assetRoot();
    const std::vector<std::string> savedPaths = files.searchPaths();
    files.setAssetRoot(ZOPPEL_ASSET_ROOT);
    {
        // Not used by name below, but it must live while the levels load and play. The block ends
        // its life before the saved root and paths are put back.
        autoplay::LevelPlayer resources;
        for (int index = 0; index < 200; ++index) {
            board::Level level;
            std::string fault;
            ASSERT_TRUE(autoplay::loadModelLevel(index, level, fault)) << fault;
            Board b(level, autoplay::playSeed(1, index, 0));
            // Recording starts and the copy is taken before the first `settle`, so that the events
            // start from the very state the copy holds.
            b.setRecording(true);
            Mirror mirror(b);
            engine::SeededRandom choices(static_cast<uint64_t>(index));
            for (int move = 0; !b.isGameOver(); ++move) {
                // Each pass settles the board, applies and compares, and only then acts. What a
                // tap, a booster or a single frame sets off is therefore checked in the next pass.
                ASSERT_TRUE(b.settle()) << "level " << index + 1;
                int64_t last = 0;
                for (const Event& e : b.events()) {
                    // Events of the same frame may follow each other, but the frame may not go
                    // back. `last` starts at 0 again for each batch.
                    ASSERT_LE(last, e.frame) << "level " << index + 1 << ": events out of order";
                    last = e.frame;
                    mirror.apply(e);
                }
                // Without this the next pass would apply the same events again, counting goals
                // twice and undoing swaps.
                b.clearEvents();
                ASSERT_EQ(mirror.text(), Mirror(b).text())
                    << "level " << index + 1 << ", after move " << move;
                if (b.isGameOver() || !b.takesTap()) {
                    b.advanceFrame();  // the turn loop's decision
                    continue;
                }
                if (move == 2) {
                    // A booster in the third move, each level another: the first cell it may aim at.
                    const int booster = index % 5;
                    // Looks through the cells row by row. If the booster can aim at none, `at`
                    // ends at ROWS * COLS and the pass goes on to an ordinary tap.
                    int at = 0;
                    while (at < Board::ROWS * Board::COLS &&
                           !b.canAimBooster(booster, at / Board::COLS, at % Board::COLS))
                        ++at;
                    if (at < Board::ROWS * Board::COLS) {
                        b.fireBooster(booster, at / Board::COLS, at % Board::COLS);
                        continue;
                    }
                }
                const std::vector<autoplay::Move> moves = autoplay::acceptedMoves(b);
                // A board without an accepted move ends the play of this level and is not a
                // failure; all passes up to here have been compared.
                if (moves.empty()) break;
                const autoplay::Move m = autoplay::chooseMove(moves, autoplay::Policy::Player, choices);
                // Also checks that the two sides agree: a move listed by `acceptedMoves` must be
                // one the board takes.
                ASSERT_TRUE(b.tap(m.row, m.col)) << "level " << index + 1;
            }
        }
    }
    files.setAssetRoot(savedRoot);
    files.clearSearchPaths();
    for (const auto& p : savedPaths) files.addSearchPath(p);
}

}  // namespace
