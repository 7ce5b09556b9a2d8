#pragma once

#include <string>

#include "tools/uiLevelFile.h"

/// Draws a level's starting board as the game shows it: the cell tiles of the
/// board tray, the game's own element layouts and the bubble overlay, drawn by
/// the engine's software canvas. Needs the game's resources on the search paths.
class BoardPicture {
public:
    /// The board's picture side in pixels: nine cells of 76 and a margin.
    static constexpr int SIDE = 720;

    /// Writes the board of `level` as a PNG file of SIDE x SIDE pixels; false
    /// with `fault` set when the picture cannot be drawn or written.
    static bool write(const LevelFileData& level, const std::string& path, std::string& fault);
};
