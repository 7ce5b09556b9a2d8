#include "Policy.h"

#include <algorithm>
#include <array>

#include "ElementKind.h"
#include "GoalView.h"

namespace autoplay {
namespace {

/// How much more a step toward the goals counts for the goal policy than a
/// cell cleared for nothing.
constexpr double kGoalWeight = 10.0;

using board::Board;

/// The tool a group of `size` leaves, as a strength: what the tap table of the
/// board makes of 5, 6, 7 to 9 and 10 or more.
int toolStrength(int size) {
    if (size >= 10) return 4;
    if (size >= 7) return 3;
    if (size == 6) return 2;
    if (size == 5) return 1;
    return 0;
}

/// Cells of the board that hold an element of colour `colour` or its jewel.
int elementsOfColour(const Board& board, int colour) {
    int n = 0;
    for (int r = 0; r < Board::ROWS; ++r) {
        for (int c = 0; c < Board::COLS; ++c) n += kind::isColourOrJewelOf(board.at(r, c).kind, colour);
    }
    return n;
}

/// What a player expects a tap on a tool to clear: the cells its area covers
/// (a line 9, a bomb 9, a colour tool every element of its colour), and for
/// touching tools the area of the combination of the two strongest (`kinds`
/// strongest first). Only the choice of the tap rests on this estimate; the
/// board itself decides what the tap does.
int toolClears(const Board& board, const std::vector<int>& kinds) {
    const int a = kinds[0];
    if (kinds.size() < 2) return kind::isColourTool(a) ? 1 + elementsOfColour(board, kind::colourOf(a)) : 9;
    const int b = kinds[1];
    if (kind::isColourTool(a) && kind::isColourTool(b)) return 81;
    if (kind::isColourTool(a)) return 9 * elementsOfColour(board, kind::colourOf(a));
    if (a == ELEMENT_TOOL_EXP3 && b == ELEMENT_TOOL_EXP3) return 49;
    if (a == ELEMENT_TOOL_EXP3) return 45;
    return 17;
}

/// What clearing the group of `n` cells clears: its members, the overlays
/// they carry, and every neighbouring obstacle that one of their clears breaks
/// (asked of the obstacle's kind), each counted once; `hit` gets those.
int groupClears(const Board& board, const int* rows, const int* cols, int n, GoalView::Cells& hit) {
    std::array<bool, Board::ROWS * Board::COLS> seen{};
    int clears = 0;
    for (int i = 0; i < n; ++i) {
        const board::Cell& m = board.at(rows[i], cols[i]);
        clears += 1 + (m.overlay != ADD_NONE);
        const int around[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& d : around) {
            const int r = rows[i] + d[0], c = cols[i] + d[1];
            if (!Board::onBoard(r, c)) continue;
            const int id = board.at(r, c).kind;
            if (!kind::breaksByAnyNeighbour(id) && !kind::colourBoundBreaks(id, m.kind)) continue;
            if (seen[static_cast<size_t>(r * Board::COLS + c)]) continue;
            seen[static_cast<size_t>(r * Board::COLS + c)] = true;
            hit.push_back({r, c});
        }
    }
    return clears + static_cast<int>(hit.size());
}

GoalView goalView(const Board& board) {
    GoalView v;
    for (int r = 0; r < Board::ROWS; ++r) {
        for (int c = 0; c < Board::COLS; ++c) v.setCell(r, c, board.at(r, c).kind, board.at(r, c).overlay);
    }
    for (int i = 0; i < board::GOAL_SLOTS; ++i) {
        const int goal = board.goals()[static_cast<size_t>(i)].kind;
        if (goal != GOAL_EMPTY && board.goalLeft(i) > 0) v.addOpenGoal(goal);
    }
    return v;
}

/// The tool a group of strength `strength` leaves (`toolStrength`).
int toolOfStrength(int strength, int colour) {
    switch (strength) {
        case 1:
            return ELEMENT_TOOL_ROW;
        case 2:
            return ELEMENT_TOOL_COL;
        case 3:
            return ELEMENT_TOOL_EXP3;
        case 4:
            return kind::colourToolOf(colour);
        default:
            return ELEMENT_BLANK;
    }
}

/// What a group's clear brings toward the goals: its members and the
/// neighbours it breaks.
double groupGoalWorth(const GoalView& v, const int* rows, const int* cols, int n,
                      const GoalView::Cells& hit) {
    GoalView::Cells cells;
    for (int i = 0; i < n; ++i) cells.push_back({rows[i], cols[i]});
    cells.insert(cells.end(), hit.begin(), hit.end());
    return v.areaWorth(cells);
}

}  // namespace

bool policyByName(const std::string& name, Policy& policy) {
    if (name == "random") {
        policy = Policy::Random;
    } else if (name == "greedy") {
        policy = Policy::Greedy;
    } else if (name == "player") {
        policy = Policy::Player;
    } else if (name == "goal") {
        policy = Policy::Goal;
    } else if (name == "search") {
        policy = Policy::Search;
    } else {
        return false;
    }
    return true;
}

const char* policyName(Policy policy) {
    switch (policy) {
        case Policy::Random:
            return "random";
        case Policy::Greedy:
            return "greedy";
        case Policy::Player:
            return "player";
        case Policy::Goal:
            return "goal";
        case Policy::Search:
            return "search";
    }
    return "player";
}

std::vector<Move> acceptedMoves(const Board& board) {
    std::vector<Move> moves;
    const GoalView view = goalView(board);
    // Each group is searched once, from its first cell in row order; its
    // members share the result.
    struct Searched {
        int size = 0;
        int clears = 0;
        double worth = 0;  // toward the goals, without the tool it leaves
        int first = -1;    // the group's first cell in row order
    };
    std::array<Searched, Board::ROWS * Board::COLS> groups{};
    int rows[Board::SEARCH_LIMIT], cols[Board::SEARCH_LIMIT];
    for (int r = 0; r < Board::ROWS; ++r) {
        for (int c = 0; c < Board::COLS; ++c) {
            const board::Cell& e = board.at(r, c);
            const int id = e.kind;
            if (!board.isTappable(r, c)) continue;  // not a kind a tap can take
            if (kind::isTool(id)) {
                if (e.changing) continue;  // a tool changing kind only shakes
                const int n = board.searchTools(r, c, rows, cols);
                std::vector<int> kinds;
                for (int i = 0; i < n; ++i) kinds.push_back(board.at(rows[i], cols[i]).kind);
                if (kinds.empty()) kinds.push_back(id);
                std::sort(kinds.rbegin(), kinds.rend());
                Move move{r, c, toolClears(board, kinds), 0};
                move.goal = kinds.size() < 2 ? view.areaWorth(view.toolArea(id, r, c))
                                             : view.areaWorth(view.comboArea(kinds[0], kinds[1], r, c));
                moves.push_back(move);
                continue;
            }
            const size_t at = static_cast<size_t>(r * Board::COLS + c);
            if (groups[at].size == 0) {
                const int n = board.searchGroup(r, c, id, rows, cols);
                Searched found;
                found.size = n;
                found.first = r * Board::COLS + c;
                if (n >= 2) {
                    GoalView::Cells hit;
                    found.clears = groupClears(board, rows, cols, n, hit);
                    found.worth = groupGoalWorth(view, rows, cols, n, hit);
                }
                for (int i = 0; i < n; ++i)
                    groups[static_cast<size_t>(rows[i] * Board::COLS + cols[i])] = found;
            }
            const Searched& g = groups[at];
            if (g.size < 2) continue;
            Move move{r, c, g.clears, toolStrength(g.size)};
            move.group = g.first;
            move.goal = g.worth;
            if (move.strength > 0) {
                const int tool = toolOfStrength(move.strength, kind::colourOf(id));
                move.goal += 0.5 * view.areaWorth(view.toolArea(tool, r, c));
            }
            moves.push_back(move);
        }
    }
    return moves;
}

double goalScore(const Move& m) {
    return kGoalWeight * m.goal + m.clears + 2.0 * m.strength;
}

Move chooseMove(const std::vector<Move>& moves, Policy policy, engine::SeededRandom& random) {
    const auto pick = [&](const std::vector<Move>& from) {
        return from[static_cast<size_t>(random.next64() % from.size())];
    };
    if (policy == Policy::Goal || policy == Policy::Search) {
        // The goals first; among taps that bring them as far, the one that
        // clears most and leaves the strongest tool.
        const auto score = goalScore;
        std::vector<Move> best;
        for (const Move& m : moves) {
            if (!best.empty() && score(m) < score(best[0])) continue;
            if (!best.empty() && score(m) > score(best[0])) best.clear();
            best.push_back(m);
        }
        return pick(best);
    }
    bool greedy = policy == Policy::Greedy;
    if (policy == Policy::Player) greedy = static_cast<int>(random.next64() % 100) < kPlayerGreedyPercent;
    if (!greedy) return pick(moves);
    std::vector<Move> best;
    for (const Move& m : moves) {
        if (!best.empty() &&
            (m.clears < best[0].clears || (m.clears == best[0].clears && m.strength < best[0].strength))) {
            continue;
        }
        if (!best.empty() && (m.clears > best[0].clears || m.strength > best[0].strength)) best.clear();
        best.push_back(m);
    }
    return pick(best);
}

}  // namespace autoplay
