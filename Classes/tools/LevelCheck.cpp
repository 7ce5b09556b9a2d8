#include "tools/LevelCheck.h"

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

/// Cells whose overlay the game has no picture and no rule for (only bubbles
/// and locks exist): one finding per such add-id, naming its first cell.
void unknownOverlays(const LevelFileData& level, std::vector<std::string>& errors) {
    struct Seen {
        int addId, row, col, code, count;
    };
    std::vector<Seen> seen;
    for (int r = 0; r < uiLevelFile::ROW_LENGTH; ++r) {
        for (int c = 0; c < uiLevelFile::ROW_LENGTH; ++c) {
            const int code = level.cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (code == uiLevelFile::NO_CELL) continue;
            const int addId = uiLevelFile::addIdOf(code);
            if (addId == ADD_NONE || addId == ADD_BUBBLE || addId == ADD_LOCK) continue;
            auto found =
                std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.addId == addId; });
            if (found == seen.end()) {
                seen.push_back({addId, r, c, code, 1});
            } else {
                ++found->count;
            }
        }
    }
    for (const Seen& s : seen) {
        std::string text =
            "row " + std::to_string(s.row) + ", column " + std::to_string(s.col) + ": cell code " +
            std::to_string(s.code) + " has add-id " + std::to_string(s.addId) +
            ", no overlay of the game (only 1, bubble, and 2, lock, exist; nothing is drawn for it)";
        if (s.count > 1) text += "; " + std::to_string(s.count - 1) + " more cell(s) too";
        errors.push_back(text);
    }
}

}  // namespace

LevelCheck::Findings LevelCheck::review(const LevelFileData& level) {
    Findings out;
    if (level.steps < 1) {
        out.errors.push_back("steps is " + std::to_string(level.steps) +
                             ": the level is lost before the first move");
    }
    if (uiLevelFile::colorIDs(level.colorRow).empty()) {
        out.warnings.push_back(
            "no refill colour: the colour row has no value above 0, so refill creates nothing");
    }
    unknownOverlays(level, out.errors);
    for (size_t slot = 0; slot < level.tasks.size(); ++slot) {
        const TaskData& task = level.tasks[slot];
        const std::string head = "goal slot " + std::to_string(slot) + ": kind " + std::to_string(task.id) +
                                 " (" + kind::goalName(task.id) + ")";
        if (task.id == GOAL_EMPTY) {
            if (task.num > 0) {
                out.errors.push_back("goal slot " + std::to_string(slot) + " is empty but asks for " +
                                     std::to_string(task.num) +
                                     ": nothing counts it down, the level can never be won");
            }
            continue;
        }
        if (task.num <= 0)
            out.warnings.push_back(head + " asks for " + std::to_string(task.num) + ": met from the start");
        const auto same =
            std::find_if(level.tasks.begin(), level.tasks.begin() + static_cast<std::ptrdiff_t>(slot),
                         [&](const TaskData& earlier) { return earlier.id == task.id; });
        if (same != level.tasks.begin() + static_cast<std::ptrdiff_t>(slot)) {
            // Every slot of a kind counts each clear of it: the HUD shows the goal
            // twice and the second slot asks for nothing the first does not.
            out.warnings.push_back(head + " is also the goal of slot " +
                                   std::to_string(same - level.tasks.begin()) +
                                   ": the goal shows twice and one clear counts for both");
        }
        if (kind::isElementGoal(task.id)) {
            const int counted = kind::goalKindOf(task.id);
            if (counted != task.id) {
                out.errors.push_back(head + " is never counted: clearing it counts as kind " +
                                     std::to_string(counted) + " (" + kind::name(counted) + ")");
            } else if (task.id > ELEMENT_LAST) {
                out.errors.push_back(head + " is never counted: no element has this kind");
            } else if (!kindCanAppear(task.id, level)) {
                out.errors.push_back(head + " can never be met: it is not on the board, not in the colour " +
                                     "list, and nothing there turns into it");
            }
        } else if (!overlayOnBoard(kind::overlayOfGoal(task.id), level)) {
            out.errors.push_back(head + " can never be met: there is none on the board");
        }
    }
    return out;
}
