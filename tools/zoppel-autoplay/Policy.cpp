#include "Policy.h"

#include <algorithm>

#include "ElementKind.h"
#include "LayerZoppel/LayerZoppel.h"
#include "ObjElement.h"

namespace autoplay {
namespace {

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
int groupClears(LayerZoppel& board, const std::vector<ObjElement*>& group) {
    std::vector<const ObjElement*> hit;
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

}  // namespace

bool policyByName(const std::string& name, Policy& policy) {
    if (name == "random") {
        policy = Policy::Random;
    } else if (name == "greedy") {
        policy = Policy::Greedy;
    } else if (name == "player") {
        policy = Policy::Player;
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
    }
    return "player";
}

std::vector<Move> acceptedMoves(LayerZoppel& board) {
    std::vector<Move> moves;
    // Each group is searched once, from its first cell in row order; its
    // members share the result.
    std::vector<std::vector<int>> groupSize(LayerZoppel::ROWS, std::vector<int>(LayerZoppel::COLS, 0));
    std::vector<std::vector<int>> groupClear(LayerZoppel::ROWS, std::vector<int>(LayerZoppel::COLS, 0));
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
                moves.push_back({r, c, toolClears(board, tools), 0});
                continue;
            }
            if (groupSize[r][c] == 0) {
                std::vector<ObjElement*> group;
                board.searchSameColor(r, c, id, group);
                LayerZoppel::clearSearchMarks(group);
                const int clears = group.size() >= 2 ? groupClears(board, group) : 0;
                for (ObjElement* m : group) {
                    groupSize[m->mapRow][m->mapCol] = static_cast<int>(group.size());
                    groupClear[m->mapRow][m->mapCol] = clears;
                }
            }
            const int size = groupSize[r][c];
            if (size >= 2) moves.push_back({r, c, groupClear[r][c], toolStrength(size)});
        }
    }
    return moves;
}

Move chooseMove(const std::vector<Move>& moves, Policy policy, engine::SeededRandom& random) {
    const auto pick = [&](const std::vector<Move>& from) {
        return from[static_cast<size_t>(random.next64() % from.size())];
    };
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
