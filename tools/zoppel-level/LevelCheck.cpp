#include "LevelCheck.h"

#include <algorithm>

namespace {

/// The goal kind a cleared element reports: colour blocks report 23 and
/// colour boxes 35, every other kind itself.
int reportedKind(int colourId) {
    if (colourId >= 24 && colourId <= 29) return 23;
    if (colourId >= 36 && colourId <= 41) return 35;
    return colourId;
}

bool isTappableColour(int colourId) {
    return (colourId >= 1 && colourId <= 6) || (colourId >= 45 && colourId <= 50);
}

/// Every colour id the level can show: the starting board and the refill colours.
std::vector<int> kindsOnBoardOrInRefill(const LevelFileData& level) {
    std::vector<int> kinds;
    for (const auto& row : level.cells) {
        for (int code : row) {
            if (code >= 0) kinds.push_back(uiLevelFile::colorIdOf(code));
        }
    }
    for (int v : uiLevelFile::colorIDs(level.colorRow)) kinds.push_back(v);
    return kinds;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// True when a goal of element kind `kind` can be met by something that is on
/// the board, comes with refill, or arises in play from those.
bool kindCanAppear(int kind, const LevelFileData& level) {
    const std::vector<int> kinds = kindsOnBoardOrInRefill(level);
    for (int k : kinds) {
        if (reportedKind(k) == kind) return true;
    }
    const auto any = [&](auto predicate) { return std::any_of(kinds.begin(), kinds.end(), predicate); };
    // Row, column and bomb tools come from large groups of any colour.
    if (kind >= 7 && kind <= 9) return any(isTappableColour);
    // A colour tool comes from a large group of its colour (jewels count as their colour).
    if (kind >= 10 && kind <= 15) return any([&](int k) { return k == kind - 9 || k == kind + 35; });
    // Layered blocks lose one layer per hit; a double shell becomes a shell.
    if (kind >= 18 && kind <= 21) return any([&](int k) { return k > kind && k <= 22; });
    if (kind == 43) return contains(kinds, 44);
    // A colour box turns into an entry of the change list when it breaks.
    if (any([](int k) { return k >= 36 && k <= 41; })) {
        for (int k : uiLevelFile::changeIDs(level.colorRow)) {
            if (reportedKind(k) == kind) return true;
        }
    }
    return false;
}

bool overlayOnBoard(int addId, const LevelFileData& level) {
    for (const auto& row : level.cells) {
        for (int code : row) {
            if (code >= 0 && uiLevelFile::addIdOf(code) == addId) return true;
        }
    }
    return false;
}

}  // namespace

std::string LevelCheck::kindName(int id) {
    const auto n = [](int v) { return std::to_string(v); };
    if (id == -1) return "no cell";
    if (id == 0) return "empty cell";
    if (id >= 1 && id <= 6) return "colour " + n(id);
    if (id == 7) return "row tool";
    if (id == 8) return "column tool";
    if (id == 9) return "bomb tool";
    if (id >= 10 && id <= 15) return "colour tool " + n(id - 9);
    if (id == 16) return "soft block";
    if (id == 17) return "ice";
    if (id == 18) return "layer block, last layer";
    if (id >= 19 && id <= 22) return "layer block, " + n(id - 17) + " layers";
    if (id == 23) return "fixed block";
    if (id >= 24 && id <= 29) return "colour block " + n(id - 23);
    if (id >= 30 && id <= 33) return "goods";
    if (id == 34) return "hard block";
    if (id == 35) return "box";
    if (id >= 36 && id <= 41) return "colour box " + n(id - 35);
    if (id == 42) return "fixed hard block";
    if (id == 43) return "shell";
    if (id == 44) return "double shell";
    if (id >= 45 && id <= 50) return "jewel " + n(id - 44);
    return "no element kind";
}

std::string LevelCheck::goalKindName(int kind) {
    if (kind == 0) return "empty";
    if (kind > 0) return kindName(kind);
    if (kind == -1) return "bubble";
    if (kind == -2) return "lock";
    return "overlay " + std::to_string(-kind);
}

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
                                 " (" + goalKindName(task.id) + ")";
        if (task.id == 0) {
            if (task.num > 0) {
                out.push_back("goal slot " + std::to_string(slot) + " is empty but asks for " +
                              std::to_string(task.num) +
                              ": nothing counts it down, the level can never be won");
            }
            continue;
        }
        if (task.num <= 0)
            out.push_back(head + " asks for " + std::to_string(task.num) + ": met from the start");
        if (task.id > 0) {
            if (reportedKind(task.id) != task.id) {
                out.push_back(head + " is never counted: clearing it counts as kind " +
                              std::to_string(reportedKind(task.id)));
            } else if (task.id > 50) {
                out.push_back(head + " is never counted: no element has this kind");
            } else if (!kindCanAppear(task.id, level)) {
                out.push_back(head + " appears nowhere on the board or in the colour list");
            }
        } else if (!overlayOnBoard(-task.id, level)) {
            out.push_back(head + " appears nowhere on the board");
        }
    }
    return out;
}
