#include "LevelCheck.h"

#include <algorithm>

#include "ElementKind.h"

namespace {

/// Every colour id the level can show: the starting board and the refill colours.
std::vector<int> kindsOnBoardOrInRefill(const LevelFileData& level) {
    std::vector<int> kinds;
    for (const auto& row : level.cells) {
        for (int code : row) {
            if (code != uiLevelFile::NO_CELL) kinds.push_back(uiLevelFile::colorIdOf(code));
        }
    }
    for (int v : uiLevelFile::colorIDs(level.colorRow)) kinds.push_back(v);
    return kinds;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// True when a goal of element kind `goal` can be met by something that is on
/// the board, comes with refill, or arises in play from those.
bool kindCanAppear(int goal, const LevelFileData& level) {
    const std::vector<int> kinds = kindsOnBoardOrInRefill(level);
    for (int k : kinds) {
        if (kind::goalKindOf(k) == goal) return true;
    }
    const auto any = [&](auto predicate) { return std::any_of(kinds.begin(), kinds.end(), predicate); };
    // Row, column and bomb tools come from large groups of any colour.
    if (kind::isAreaTool(goal)) return any(kind::isColourOrJewel);
    // A colour tool comes from a large group of its colour (jewels count as their colour).
    if (kind::isColourTool(goal))
        return any([&](int k) { return kind::isColourOrJewelOf(k, kind::colourOf(goal)); });
    // Layered blocks lose one layer per hit; a double shell becomes a shell.
    if (kind::isLayerBlock(goal) && goal < ELEMENT_LAYER_BLOCK_LAST)
        return any([&](int k) { return k > goal && k <= ELEMENT_LAYER_BLOCK_LAST; });
    if (goal == ELEMENT_SHELL) return contains(kinds, ELEMENT_DOUBLE_SHELL);
    // A colour box turns into an entry of the change list when it breaks.
    if (any(kind::isColourBox)) {
        for (int k : uiLevelFile::changeIDs(level.colorRow)) {
            if (kind::goalKindOf(k) == goal) return true;
        }
    }
    return false;
}

bool overlayOnBoard(int addId, const LevelFileData& level) {
    for (const auto& row : level.cells) {
        for (int code : row) {
            if (code != uiLevelFile::NO_CELL && uiLevelFile::addIdOf(code) == addId) return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> LevelCheck::warnings(const LevelFileData& level) {
    std::vector<std::string> out;
    if (level.steps < 1) {
        out.push_back("steps is " + std::to_string(level.steps) +
                      ": the level is lost before the first move");
    }
    if (uiLevelFile::colorIDs(level.colorRow).empty()) {
        out.push_back("no refill colour: the colour row has no value above 0, so refill creates nothing");
    }
    for (size_t slot = 0; slot < level.tasks.size(); ++slot) {
        const TaskData& task = level.tasks[slot];
        const std::string head = "goal slot " + std::to_string(slot) + ": kind " + std::to_string(task.id) +
                                 " (" + kind::goalName(task.id) + ")";
        if (task.id == GOAL_EMPTY) {
            if (task.num > 0) {
                out.push_back("goal slot " + std::to_string(slot) + " is empty but asks for " +
                              std::to_string(task.num) +
                              ": nothing counts it down, the level can never be won");
            }
            continue;
        }
        if (task.num <= 0)
            out.push_back(head + " asks for " + std::to_string(task.num) + ": met from the start");
        if (kind::isElementGoal(task.id)) {
            if (kind::goalKindOf(task.id) != task.id) {
                out.push_back(head + " is never counted: clearing it counts as kind " +
                              std::to_string(kind::goalKindOf(task.id)));
            } else if (task.id > ELEMENT_LAST) {
                out.push_back(head + " is never counted: no element has this kind");
            } else if (!kindCanAppear(task.id, level)) {
                out.push_back(head + " appears nowhere on the board or in the colour list");
            }
        } else if (!overlayOnBoard(kind::overlayOfGoal(task.id), level)) {
            out.push_back(head + " appears nowhere on the board");
        }
    }
    return out;
}
