#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/TaskData.h"

/// The content of one level file, checked and decoded by position.
struct LevelFileData {
    int steps = 0;                              // moves the player has
    std::array<TaskData, 4> tasks{};            // the four goal slots, in file order
    std::array<int, 9> colorRow{};              // the colour row as written (0 and below: empty)
    std::array<std::array<int, 9>, 9> cells{};  // cell codes [row][column]
};

/// The level file format: a JSON array of exactly 12 entries — entry 0 is not
/// read, entry 1 the goal row (steps, then kind and count of four goal slots),
/// entry 2 the colour row, entries 3 to 11 the board rows top first. Every row
/// is an array of 9 integers; a cell code is add-id * 1000 + colour id, or -1
/// for a cell that does not exist.
class uiLevelFile {
public:
    static constexpr int ENTRIES = 12;
    static constexpr int ROW_LENGTH = 9;
    static constexpr int NO_CELL = -1;        // the cell code of a cell that does not exist
    static constexpr int ADD_ID_STEP = 1000;  // cell code = add-id * 1000 + colour id

    /// "map/MapData_<levelIndex + 1>.json".
    static std::string fileName(int levelIndex);

    /// Checks and decodes a level file's text. On the first fault answers false
    /// with `fault` saying where and what (position and value) and leaves `out`
    /// untouched.
    static bool parse(const std::string& text, LevelFileData& out, std::string& fault);

    /// True for the goal kinds that exist: -2 (locks), -1 (bubbles), 0 (an empty
    /// slot) and the element kinds 1 to 50.
    static bool isValidGoalKind(int goal);
    /// True for -1 and for codes whose add-id is 0 or more and colour id 0 to 50.
    static bool isValidCellCode(int code);
    /// Add-id (overlay) of a cell code; 0 for -1.
    static int addIdOf(int code) { return code / ADD_ID_STEP; }
    /// Colour id (element kind) of a cell code; -1 for -1.
    static int colorIdOf(int code) { return code % ADD_ID_STEP; }

    /// Every positive value of the colour row, in order (repeats kept).
    static std::vector<int> colorIDs(const std::array<int, 9>& colorRow);
    /// What a colour box may turn into: for each positive colour v in order, v,
    /// then for the plain colours 1 to 6 also their colour tool (v + 9) and
    /// colour block (v + 23); then 7, 8, 9, 16 and 18.
    static std::vector<int> changeIDs(const std::array<int, 9>& colorRow);
};
