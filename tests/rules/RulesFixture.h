#pragma once

// Boards for the rules model written with kind names: nine rows of nine words,
// each an element kind by name with an optional overlay ("c1+lock").

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ElementKind.h"
#include "board/Board.h"

namespace rules_test {

/// The words of a board fixture and the kinds they stand for.
inline const std::map<std::string, int>& kindWords() {
    static const std::map<std::string, int> words = [] {
        std::map<std::string, int> w = {
            {".", ELEMENT_NONE},
            {"_", ELEMENT_BLANK},
            {"row", ELEMENT_TOOL_ROW},
            {"col", ELEMENT_TOOL_COL},
            {"bomb", ELEMENT_TOOL_EXP3},
            {"soft", ELEMENT_SOFT_BLOCK},
            {"ice", ELEMENT_ICE},
            {"fixed", ELEMENT_FIXED_BLOCK},
            {"goods", ELEMENT_GOODS},
            {"hard", ELEMENT_HARD_BLOCK},
            {"box", ELEMENT_BOX},
            {"shell", ELEMENT_SHELL},
            {"shell2", ELEMENT_DOUBLE_SHELL},
        };
        for (int c = 1; c <= COLOURS; ++c) {
            const std::string n = std::to_string(c);
            w["c" + n] = ELEMENT_COLOR + c - 1;         // a colour
            w["j" + n] = kind::jewelOf(c);              // its jewel
            w["tool" + n] = kind::colourToolOf(c);      // its colour tool
            w["stone" + n] = kind::colourBlockOf(c);    // the block only its colour breaks
            w["cbox" + n] = ELEMENT_COLOR_BOX + c - 1;  // the box only its colour breaks
        }
        for (int layers = 1; layers <= 5; ++layers)
            w["layer" + std::to_string(layers)] = ELEMENT_LAYER_BLOCK + layers - 1;
        return w;
    }();
    return words;
}

/// The cell code of a word such as "c1", "row+lock", "goods+bubble".
inline int codeOf(const std::string& word) {
    const size_t plus = word.find('+');
    const std::string kindWord = word.substr(0, plus);
    const auto found = kindWords().find(kindWord);
    EXPECT_NE(found, kindWords().end()) << "unknown kind word '" << kindWord << "'";
    int overlay = ADD_NONE;
    if (plus != std::string::npos) overlay = word.substr(plus + 1) == "lock" ? ADD_LOCK : ADD_BUBBLE;
    return overlay * 1000 + (found == kindWords().end() ? ELEMENT_BLANK : found->second);
}

/// The word of a kind (the first of the table that names it).
inline std::string wordOf(int kindId) {
    for (const auto& [word, id] : kindWords()) {
        if (id == kindId) return word;
    }
    return std::to_string(kindId);
}

/// A level of the board `rows`, refilled from `refill`, with `steps` steps and
/// a goal of 99 c6 (a level without goals is won at once).
inline board::Level levelOf(const std::vector<std::string>& rows,
                            std::vector<int> refill = {ELEMENT_COLOR + 4}, int steps = 20) {
    board::Level level;
    for (size_t r = 0; r < 9; ++r) {
        std::istringstream in(r < rows.size() ? rows[r] : "");
        for (size_t c = 0; c < 9; ++c) {
            std::string word;
            in >> word;
            level.cells[r][c] = codeOf(word.empty() ? "_" : word);
        }
    }
    level.colours = std::move(refill);
    level.steps = steps;
    level.goals[0] = {ELEMENT_COLOR + 5, 99};
    return level;
}

/// The kinds of the board, as fixture words.
inline std::string kindsOf(const board::Board& b) {
    std::string out;
    for (int r = 0; r < board::Board::ROWS; ++r) {
        for (int c = 0; c < board::Board::COLS; ++c) out += (c ? " " : "") + wordOf(b.at(r, c).kind);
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
