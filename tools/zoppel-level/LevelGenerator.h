#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/uiLevelFile.h"

/// What `zoppel-level generate` makes: a level file from a seed and a few
/// designer's parameters. The same parameters and seed give the same file.
struct GenerateOptions {
    /// Things to put on the board: a kind (colour id, or minus an add-id for an
    /// overlay) chosen by name, how many, and where.
    struct Placement {
        std::string name;            ///< as written: "ice", "layer3", "bubble", "block" ...
        int count = 0;               ///< cells to fill
        std::string region = "any";  ///< any, top, middle, bottom, upper, lower, edge, centre, rowsA-B
    };
    /// A goal slot: a kind by name, and a count (0: everything of that kind the board holds).
    struct Goal {
        std::string name;
        int count = 0;
    };

    uint64_t seed = 1;
    int number = 0;              ///< written as entry 0 (not read by the game)
    std::string shape = "full";  ///< full, corners, diamond, cross, hourglass, ring, arch, split
    int rows = 9, cols = 9;      ///< the board's box inside the 9 x 9 grid, centred
    int holes = 0;               ///< extra holes drawn at random
    bool mirror = true;          ///< holes, obstacles and overlays mirrored left to right
    int colours = 4;             ///< refill colours 1 to N
    std::vector<int> colourRow;  ///< the colour row as given (overrides `colours`)
    std::vector<Placement> obstacles;
    std::vector<Placement> overlays;
    std::vector<Goal> goals;
    int steps = 25;
    /// Cells written as given after everything else: row, column, cell code.
    struct Cell {
        int row = 0, col = 0, code = 0;
    };
    std::vector<Cell> cells;
    /// Colour c of everything above is written as colour `colourMap[c - 1]`:
    /// a permutation of 1 to 6 (empty: as drawn). It relabels the colour row
    /// (in place, so the refill draw is the same), every colour-bound cell and
    /// every goal naming a colour, after everything else is drawn: the board
    /// is the same board with other colours.
    std::vector<int> colourMap;
};

/// Makes level files from `GenerateOptions`.
class LevelGenerator {
public:
    /// The level, or false with `fault` saying which parameter is wrong (an
    /// unknown name, more things than the board has room for, a fifth goal...).
    static bool generate(const GenerateOptions& options, LevelFileData& level, std::string& fault);

    /// Relabels the colours of `level` by `colourMap` (a permutation of 1 to
    /// 6, colour c becoming `colourMap[c - 1]`): the colour row's values, the
    /// colours, colour tools, colour blocks, colour boxes and jewels of the
    /// board under any overlay, and the goal kinds naming any of them.
    static void relabelColours(LevelFileData& level, const std::vector<int>& colourMap);

    /// The level file's text: the JSON array, one row per line, `number` as entry 0.
    static std::string toJson(const LevelFileData& level, int number);

    /// The shape names `--shape` takes.
    static std::vector<std::string> shapes();
};
