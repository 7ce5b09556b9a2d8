#pragma once

// Boards for the rules model written with kind names: nine rows of nine words,
// each an element kind by its word in the kinds table with an optional
// overlay ("1+lock", "goods1", "layer3").

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "board/Board.h"

namespace rules_test {

/// The kind a fixture word names: "." (no cell), "0" (an empty cell), "1" to
/// "6" (the colours) or the word of a kind in the kinds table ("soft",
/// "layer3", "block2", "colourtool1", "goods1", "jewel1").
inline int kindOf(const std::string& word) {
    if (word == ".") return ELEMENT_NONE;
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '0' + ELEMENT_COLOR_LAST) return word[0] - '0';
    kind::NamedKind named;
    const bool found = kind::byWord(word, named) && !named.family;
    EXPECT_TRUE(found) << "'" << word << "' names no one kind";
    return found ? named.id : ELEMENT_BLANK;
}

/// The cell code of a word with "+bubble" or "+lock" after it for an overlay: "3", "row+lock".
inline int codeOf(const std::string& word) {
    const size_t plus = word.find('+');
    int overlay = ADD_NONE;
    if (plus != std::string::npos) overlay = word.substr(plus + 1) == "lock" ? ADD_LOCK : ADD_BUBBLE;
    return overlay * 1000 + kindOf(word.substr(0, plus));
}

/// A level of the board `rows`, refilled from `refill`, with `steps` steps and
/// a goal of 99 colour 6 (a level without goals is won at once).
inline board::Level levelOf(const std::vector<std::string>& rows,
                            std::vector<int> refill = {ELEMENT_COLOR + 4}, int steps = 20) {
    board::Level level;
    for (size_t r = 0; r < 9; ++r) {
        std::istringstream in(r < rows.size() ? rows[r] : "");
        for (size_t c = 0; c < 9; ++c) {
            std::string word;
            in >> word;
            level.cells[r][c] = codeOf(word.empty() ? "0" : word);
        }
    }
    level.colours = std::move(refill);
    level.steps = steps;
    level.goals[0] = {ELEMENT_COLOR + 5, 99};
    return level;
}

/// The kinds of the board, row by row.
inline std::string kindsOf(const board::Board& b) {
    std::string out;
    for (int r = 0; r < board::Board::ROWS; ++r) {
        for (int c = 0; c < board::Board::COLS; ++c) out += (c ? " " : "") + std::to_string(b.at(r, c).kind);
        out += '\n';
    }
    return out;
}

/// The cells (row * 9 + col) of the events of `type`, in order.
inline std::vector<int> cellsOf(const board::Board& b, board::EventType type) {
    std::vector<int> cells;
    for (const board::Event& e : b.events()) {
        if (e.type == type) cells.push_back(e.row * board::Board::COLS + e.col);
    }
    return cells;
}

}  // namespace rules_test
