/*
 * Scores board cells by how far clearing them would advance the open goals, and lists the cells a
 * tool or a pair of tools reaches. The grid and the open goals must be filled in before any
 * scoring. An area from toolArea or comboArea is then handed to areaWorth, which adds up cellWorth
 * over its cells. Scoring leaves the grid as it is, so a worth describes the board as it stands
 * and does not follow what falls in afterwards.
 */
#include "GoalView.h"

#include <algorithm>
#include <cstdlib>

#include "ElementKind.h"

namespace autoplay {

// The indices are not checked here; both must lie in 0 to 8.
void GoalView::setCell(int row, int col, int kind, int overlay) {
    kind_[row][col] = kind;
    overlay_[row][col] = overlay;
}

/// True when clearing or hitting an element of `kind` counts toward `goal`:
/// its own goal kind, a colour's jewel, any layer of a layered block (each
/// layer counts), a double shell (it becomes a shell).
bool GoalView::countsToward(int kind, int goal) const {
    if (kind <= ELEMENT_BLANK) return false;
    if (kind::goalKindOf(kind) == goal) return true;
    if (kind::isColour(goal)) return kind::isColourOrJewelOf(kind, goal);
    if (goal == ELEMENT_LAYER_BLOCK) return kind::isLayerBlock(kind);
    return goal == ELEMENT_SHELL && kind == ELEMENT_DOUBLE_SHELL;
}

double GoalView::cellWorth(int row, int col) const {
    if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return 0;
    double worth = 0;
    for (int goal : open_) {
        // The comparison adds 0 or 1 per goal, so a cell that serves two open goals is worth 2.
        worth += kind::isOverlayGoal(goal) ? overlay_[row][col] == kind::overlayOfGoal(goal)
                                           : countsToward(kind_[row][col], goal);
    }
    // Row 0 is the top: goods above the cell come one row down.
    for (int r = 0; r < row; ++r) {
        const int k = kind_[r][col];
        // With open goods in rows 1 and 3 of the column, a cell in row 4 gains 2. What lies
        // between the goods and the cell is not looked at.
        if (kind::isGoods(k) && std::find(open_.begin(), open_.end(), k) != open_.end()) ++worth;
    }
    return worth;
}

double GoalView::areaWorth(const Cells& cells) const {
    double worth = 0;
    // Goods above several listed cells count once for each of them: over three listed cells of its
    // column it adds 3, one for each row it could drop.
    for (const auto& [r, c] : cells) worth += cellWorth(r, c);
    return worth;
}

GoalView::Cells GoalView::toolArea(int tool, int row, int col) const {
    Cells cells;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            bool in = false;
            if (tool == ELEMENT_TOOL_ROW) {
                in = r == row;
            } else if (tool == ELEMENT_TOOL_COL) {
                in = c == col;
            } else if (tool == ELEMENT_TOOL_EXP3) {
                in = std::abs(r - row) <= 1 && std::abs(c - col) <= 1;
            } else {
                in = kind::isColourOrJewelOf(kind_[r][c], kind::colourOf(tool));
            }
            // The tool's own cell is left out. A bomb fired at (0, 0) therefore gives three cells:
            // (0, 1), (1, 0) and (1, 1).
            if (in && !(r == row && c == col)) cells.push_back({r, c});
        }
    }
    return cells;
}

GoalView::Cells GoalView::comboArea(int a, int b, int row, int col) const {
    // True when the 3 x 3 square round (r, c), cut off at the board's edge, holds an element or
    // jewel of the colour.
    const auto nearColour = [&](int r, int c, int colour) {
        for (int rr = r - 1; rr <= r + 1; ++rr) {
            for (int cc = c - 1; cc <= c + 1; ++cc) {
                if (rr >= 0 && rr < ROWS && cc >= 0 && cc < COLS &&
                    kind::isColourOrJewelOf(kind_[rr][cc], colour))
                    return true;
            }
        }
        return false;
    };
    Cells cells;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLS; ++c) {
            const int dr = std::abs(r - row), dc = std::abs(c - col);
            bool in = false;
            // The order of the arguments matters from here on: a colour tool passed as `b` beside
            // a line in `a` would fall through to the row and column case.
            if (kind::isColourTool(a) && kind::isColourTool(b)) {
                in = true;
            } else if (kind::isColourTool(a)) {
                in = nearColour(r, c, kind::colourOf(a));
            } else if (a == ELEMENT_TOOL_EXP3 && b == ELEMENT_TOOL_EXP3) {
                in = dr <= 3 && dc <= 3;
            } else if (a == ELEMENT_TOOL_EXP3) {
                in = dr <= 1 || dc <= 1;
            } else {
                in = dr == 0 || dc == 0;
            }
            if (in) cells.push_back({r, c});
        }
    }
    return cells;
}

}  // namespace autoplay
