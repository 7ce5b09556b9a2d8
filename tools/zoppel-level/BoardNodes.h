#pragma once

#include "engine/core/Node.h"
#include "tools/uiLevelFile.h"

/// The nodes of a level's starting board as the level scene shows it: the cell
/// tiles of the board tray, the game's own element layouts and the bubble
/// overlay. Drawn by `zoppel-level show --png` and by the level editor page.
class BoardNodes {
public:
    /// Side of a cell in points.
    static constexpr int CELL = 76;

    /// Adds the board of `level` to `parent` with its middle cell at `middle`:
    /// tiles under every cell that exists, then the elements in the level
    /// scene's drawing order (tools above goods above the rest, upper rows above
    /// lower ones), then the bubbles, which the scene draws above all.
    static void addBoard(engine::Node* parent, const LevelFileData& level, engine::Vec2 middle);

    /// Adds one cell of code `code` (a tile, its element and overlay; nothing for
    /// -1) centred at `at`, as the cell of row `row` draws it.
    static void addCell(engine::Node* parent, int code, int row, int col, engine::Vec2 at);
};
