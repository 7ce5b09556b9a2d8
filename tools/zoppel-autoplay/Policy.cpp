#include "Policy.h"

#include <algorithm>

#include "ElementKind.h"
#include "GoalView.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"
#include "tools/uiData.h"

namespace autoplay {
namespace {

/// How much more a step toward the goals counts for the goal policy than a
/// cell cleared for nothing.
constexpr double kGoalWeight = 10.0;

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
int elementsOfColour(LayerZoppel& board, int colour) {
    int n = 0;
    for (int r = 0; r < LayerZoppel::ROWS; ++r) {
        for (int c = 0; c < LayerZoppel::COLS; ++c) {
            n += kind::isColourOrJewelOf(board.elementAt(r, c)->colorID, colour);
        }
    }
    return n;
}

/// What a player expects a tap on a tool to clear: the cells its area covers
/// (a line 9, a bomb 9, a colour tool every element of its colour), and for
/// touching tools the area of the combination of the two strongest. Only the
/// choice of the tap rests on this estimate; the board itself decides what
/// the tap does.
int toolClears(LayerZoppel& board, std::vector<ObjElement*> tools) {
    std::sort(tools.begin(), tools.end(),
              [](ObjElement* a, ObjElement* b) { return a->colorID > b->colorID; });
    const int a = tools[0]->colorID;
    if (tools.size() < 2) return kind::isColourTool(a) ? 1 + elementsOfColour(board, kind::colourOf(a)) : 9;
    const int b = tools[1]->colorID;
    if (kind::isColourTool(a) && kind::isColourTool(b)) return 81;
    if (kind::isColourTool(a)) return 9 * elementsOfColour(board, kind::colourOf(a));
    if (a == ELEMENT_TOOL_EXP3 && b == ELEMENT_TOOL_EXP3) return 49;
    if (a == ELEMENT_TOOL_EXP3) return 45;
    return 17;
}

/// What clearing `group` clears: its members, the overlays they carry, and
/// every neighbouring obstacle that one of their clears breaks (asked of the
/// obstacle itself), each counted once.
int groupClears(LayerZoppel& board, const std::vector<ObjElement*>& group,
                std::vector<const ObjElement*>& hit) {
    int clears = 0;
    for (const ObjElement* m : group) {
        clears += 1 + (m->addID != ADD_NONE);
        const int around[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& d : around) {
            const ObjElement* n = board.elementAt(m->mapRow + d[0], m->mapCol + d[1]);
            if (!n || !n->checkCanExpByAround(m->colorID)) continue;
            if (std::find(hit.begin(), hit.end(), n) == hit.end()) hit.push_back(n);
        }
    }
    return clears + static_cast<int>(hit.size());
}

GoalView goalView(LayerZoppel& board) {
    GoalView v;
    for (int r = 0; r < LayerZoppel::ROWS; ++r) {
        for (int c = 0; c < LayerZoppel::COLS; ++c) {
            const ObjElement* e = board.elementAt(r, c);
            v.setCell(r, c, e ? e->colorID : ELEMENT_NONE, e ? e->addID : ADD_NONE);
        }
    }
    const auto& tasks = uiData::getInstance()->mapTaskData;
    for (size_t i = 0; i < tasks.size() && i < uiData::TASK_SLOTS; ++i) {
        if (tasks[i].id != GOAL_EMPTY && uiData::curTaskNum[i] > 0) v.addOpenGoal(tasks[i].id);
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
double groupGoalWorth(const GoalView& v, const std::vector<ObjElement*>& group,
                      const std::vector<const ObjElement*>& hit) {
    GoalView::Cells cells;
    for (const ObjElement* m : group) cells.push_back({m->mapRow, m->mapCol});
    for (const ObjElement* n : hit) cells.push_back({n->mapRow, n->mapCol});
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
    }
    return "player";
}

std::vector<Move> acceptedMoves(LayerZoppel& board) {
    std::vector<Move> moves;
    const GoalView view = goalView(board);
    // Each group is searched once, from its first cell in row order; its
    // members share the result.
    struct Searched {
        int size = 0;
        int clears = 0;
        double worth = 0;  // toward the goals, without the tool it leaves
    };
    std::vector<std::vector<Searched>> groups(LayerZoppel::ROWS, std::vector<Searched>(LayerZoppel::COLS));
    for (int r = 0; r < LayerZoppel::ROWS; ++r) {
        for (int c = 0; c < LayerZoppel::COLS; ++c) {
            ObjElement* e = board.elementAt(r, c);
            const int id = e->colorID;
            if (!e->checkTouchIn(e->position())) continue;  // not a kind a tap can take
            if (kind::isTool(id)) {
                if (e->isChanging) continue;  // a tool changing kind only shakes
                std::vector<ObjElement*> tools;
                board.searchDubbleElementToolsDis(r, c, tools);
                LayerZoppel::clearSearchMarks(tools);
                if (tools.empty()) tools.push_back(e);
                Move move{r, c, toolClears(board, tools), 0};
                if (tools.size() < 2) {
                    move.goal = view.areaWorth(view.toolArea(id, r, c));
                } else {
                    std::vector<int> ids;
                    for (const ObjElement* t : tools) ids.push_back(t->colorID);
                    std::sort(ids.rbegin(), ids.rend());
                    move.goal = view.areaWorth(view.comboArea(ids[0], ids[1], r, c));
                }
                moves.push_back(move);
                continue;
            }
            if (groups[r][c].size == 0) {
                std::vector<ObjElement*> group;
                board.searchSameColor(r, c, id, group);
                LayerZoppel::clearSearchMarks(group);
                Searched found;
                found.size = static_cast<int>(group.size());
                if (group.size() >= 2) {
                    std::vector<const ObjElement*> hit;
                    found.clears = groupClears(board, group, hit);
                    found.worth = groupGoalWorth(view, group, hit);
                }
                for (ObjElement* m : group) groups[m->mapRow][m->mapCol] = found;
            }
            const Searched& g = groups[r][c];
            if (g.size < 2) continue;
            Move move{r, c, g.clears, toolStrength(g.size)};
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

Move chooseMove(const std::vector<Move>& moves, Policy policy, engine::SeededRandom& random) {
    const auto pick = [&](const std::vector<Move>& from) {
        return from[static_cast<size_t>(random.next64() % from.size())];
    };
    if (policy == Policy::Goal) {
        // The goals first; among taps that bring them as far, the one that
        // clears most and leaves the strongest tool.
        const auto score = [](const Move& m) { return kGoalWeight * m.goal + m.clears + 2.0 * m.strength; };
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
