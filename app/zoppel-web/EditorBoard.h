#pragma once

#include <string>
#include <vector>

#include "tools/uiLevelFile.h"

/// The level editor's screen in the page: the board being edited at the top of
/// the game's 720 x 1280 picture, drawn as the level scene draws its starting
/// board, and below it the palette, every cell the designer may paint drawn
/// once with the game's own pictures (the page takes its swatches from there).
class EditorBoard {
public:
    /// One thing the designer may paint.
    struct Swatch {
        int code;          ///< the cell code it paints; an overlay swatch paints its add-id only
        bool overlay;      ///< true: sets the cell's add-id and keeps its element
        std::string name;  ///< in a player's words ("ice cube", "bubble", "hole")
        float x, y;        ///< its centre in the palette (design points)
    };
    /// Centre of the board's middle cell (design points, origin bottom left).
    static constexpr float BOARD_X = 360, BOARD_Y = 920;

    /// Every swatch, in palette order: holes and empty cells, the colours, the
    /// tools, the obstacles, the goods, the jewels, then the overlays.
    static const std::vector<Swatch>& palette();

    /// Makes the running scene the editor's (once) and shows `level` on it.
    static void show(const LevelFileData& level);
    /// True while the editor's screen is the running scene.
    static bool showing();

private:
    /// Makes the editor's scene the next one unless it runs or comes already.
    static void open();
};
