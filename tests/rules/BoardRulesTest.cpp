// The board's rules on small boards written with kind names: groups and the
// tools they leave, neighbour hits, gravity, goods, tools and combinations,
// ice, boosters, the reshuffle, the turn loop, the random generator's state
// and copies that play on apart.
#include <gtest/gtest.h>

#include <set>

#include "RulesFixture.h"

namespace {

using board::Board;
using board::EventType;
using rules_test::cellsOf;
using rules_test::kindsOf;
using rules_test::levelOf;

constexpr int kRefill = ELEMENT_COLOR + 4;  // what the fixtures refill with

/// A checkerboard of colours 2 and 3 (no group anywhere) with `words` put on cells.
std::vector<std::string> checker(const std::vector<std::pair<int, std::string>>& words) {
    std::vector<std::vector<std::string>> cells(9, std::vector<std::string>(9));
    for (size_t r = 0; r < 9; ++r)
        for (size_t c = 0; c < 9; ++c) cells[r][c] = (r + c) % 2 ? "3" : "2";
    for (const auto& [at, word] : words)
        cells[static_cast<size_t>(at / 9)][static_cast<size_t>(at % 9)] = word;
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        std::string line;
        for (const auto& w : row) line += w + " ";
        rows.push_back(line);
    }
    return rows;
}

constexpr int cellAt(int row, int col) {
    return row * 9 + col;
}

/// A board on `rows` that records its events, settled and ready for a tap.
Board ready(const board::Level& level, uint64_t seed = 1) {
    Board b(level, seed);
    b.setRecording(true);
    EXPECT_TRUE(b.settle());
    b.clearEvents();
    return b;
}

std::set<int> distinct(const std::vector<int>& cells) {
    return {cells.begin(), cells.end()};
}

// ------------------------------------------------------------ groups

struct GroupCase {
    int size;
    int tool;  // the tool left in the tapped cell, or ELEMENT_NONE when the group bursts
};

class GroupSize : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupSize, AGroupBurstsOrMergesIntoTheToolOfItsSizeAndOnlyAGroupOfTwoOrMoreSpendsAStep) {
    const GroupCase& g = GetParam();
    // The group lies along the bottom row from the left, the tenth above its first cell.
    std::vector<std::pair<int, std::string>> words;
    for (int i = 0; i < g.size; ++i) words.push_back({i < 9 ? cellAt(8, i) : cellAt(7, 0), "1"});
    words.push_back({cellAt(0, 0), "4"});  // a move elsewhere, so that no reshuffle comes
    words.push_back({cellAt(0, 1), "4"});
    Board b = ready(levelOf(checker(words)));
    const bool taken = b.tap(8, 0);
    ASSERT_TRUE(b.settle());
    EXPECT_EQ(taken, g.size >= 2);
    EXPECT_EQ(b.steps(), g.size >= 2 ? 19 : 20);
    if (g.tool != ELEMENT_NONE) {
        EXPECT_EQ(b.at(8, 0).kind, g.tool);
        EXPECT_EQ(cellsOf(b, EventType::Collected).size(), static_cast<size_t>(g.size));
    } else {
        EXPECT_EQ(cellsOf(b, EventType::Cleared).size(), static_cast<size_t>(g.size >= 2 ? g.size : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GroupSize,
                         ::testing::Values(GroupCase{1, ELEMENT_NONE}, GroupCase{2, ELEMENT_NONE},
                                           GroupCase{4, ELEMENT_NONE}, GroupCase{5, ELEMENT_TOOL_ROW},
                                           GroupCase{6, ELEMENT_TOOL_COL}, GroupCase{7, ELEMENT_TOOL_EXP3},
                                           GroupCase{9, ELEMENT_TOOL_EXP3},
                                           GroupCase{10, kind::colourToolOf(1)}));

TEST(Groups, AJewelJoinsTheGroupOfItsColour) {
    Board b = ready(levelOf(checker({{cellAt(8, 0), "1"}, {cellAt(8, 1), "jewel1"}})));
    EXPECT_TRUE(b.tap(8, 1));
    EXPECT_EQ(distinct(cellsOf(b, EventType::Cleared)), (std::set<int>{cellAt(8, 0), cellAt(8, 1)}));
}

// ----------------------------------------------------- neighbour hits

struct HitCase {
    const char* obstacle;
    bool cleared;       // the pair's clear clears it
    const char* after;  // what stands in its cell once the board has settled, when it stays
};

class NeighbourHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(NeighbourHit, AClearHitsTheObstacleAboveIt) {
    const HitCase& h = GetParam();
    // A pair of colour 1 on the bottom row, the obstacle above its left cell.
    Board b = ready(levelOf(checker({{cellAt(8, 0), "1"}, {cellAt(8, 1), "1"}, {cellAt(7, 0), h.obstacle}})));
    ASSERT_TRUE(b.tap(8, 1));
    const std::vector<int> cleared = cellsOf(b, EventType::Cleared);
    EXPECT_EQ(distinct(cleared).count(cellAt(7, 0)) == 1, h.cleared) << h.obstacle;
    ASSERT_TRUE(b.settle());
    if (h.after) {
        EXPECT_EQ(b.at(7, 0).kind, rules_test::kindOf(h.after)) << h.obstacle;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, NeighbourHit,
    ::testing::Values(HitCase{"soft", true, nullptr}, HitCase{"block1", true, nullptr},
                      HitCase{"block2", false, "block2"}, HitCase{"layer3", true, "layer2"},
                      HitCase{"doubleshell", true, nullptr}, HitCase{"hard", false, nullptr},
                      HitCase{"ice", true, nullptr}, HitCase{"box", true, nullptr}),
    [](const ::testing::TestParamInfo<HitCase>& param) { return std::string(param.param.obstacle); });

// ---------------------------------------------------------- gravity

TEST(Gravity, ElementsFallThroughHolesAndALockStopsWhatIsAboveIt) {
    // Column 0: a colour 4 above a hole falls into the cleared cell below the hole.
    // Column 1: the locked colour 2 above the cleared cell holds everything above it.
    Board b = ready(levelOf(checker({{cellAt(8, 0), "1"},
                                     {cellAt(8, 1), "1"},
                                     {cellAt(7, 0), "."},
                                     {cellAt(6, 0), "4"},
                                     {cellAt(7, 1), "2+lock"}})));
    ASSERT_TRUE(b.tap(8, 0));
    ASSERT_TRUE(b.settle());
    EXPECT_EQ(b.at(8, 0).kind, ELEMENT_COLOR + 3);
    EXPECT_EQ(b.at(7, 0).kind, ELEMENT_NONE);
    EXPECT_EQ(b.at(8, 1).kind, ELEMENT_BLANK);
    EXPECT_EQ(b.at(7, 1).overlay, ADD_LOCK);
    // The column refills from above with the level's colour.
    EXPECT_EQ(b.at(0, 0).kind, kRefill);
}

TEST(Gravity, RefillsDrawFromTheBoardsGeneratorWhoseStateCanBeSet) {
    const board::Level level =
        levelOf(checker({{cellAt(8, 0), "1"}, {cellAt(8, 1), "1"}, {cellAt(8, 2), "1"}, {cellAt(8, 3), "1"}}),
                {ELEMENT_COLOR, ELEMENT_COLOR + 1, ELEMENT_COLOR + 2, ELEMENT_COLOR + 3});
    Board a = ready(level, 5), b = ready(level, 9), c = ready(level, 9);
    c.random().setState(a.random().state());
    for (Board* x : {&a, &b, &c}) {
        ASSERT_TRUE(x->tap(8, 0));
        ASSERT_TRUE(x->settle());
    }
    EXPECT_EQ(kindsOf(c), kindsOf(a));
    EXPECT_EQ(c.random().state(), a.random().state());
    EXPECT_NE(kindsOf(b), kindsOf(a));
}

// -------------------------------------------------- goods and the turn loop

struct EndCase {
    int goodsGoal;  // goods to collect
    int steps;
    bool won;
};

class LevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEnd, TheTurnLoopEndsTheLevelOnTheFrameAfterTheLastMoveSettles) {
    const EndCase& e = GetParam();
    // The goods above the pair fall to the bottom and leave the board there.
    board::Level level = levelOf(
        checker({{cellAt(8, 0), "1"}, {cellAt(8, 1), "1"}, {cellAt(7, 0), "goods1"}}), {kRefill}, e.steps);
    level.goals[0] = {ELEMENT_GOODS, e.goodsGoal};
    Board b = ready(level);
    ASSERT_TRUE(b.tap(8, 0));
    while (!b.isBoardSettled() || b.at(8, 0).kind == ELEMENT_GOODS) b.advanceFrame();
    EXPECT_EQ(b.goalLeft(0), e.goodsGoal - 1);
    // Decided but not yet ended: no tap is taken meanwhile.
    EXPECT_TRUE(b.isLevelDecided());
    EXPECT_FALSE(b.takesTap());
    EXPECT_FALSE(b.isGameOver());
    b.advanceFrame();
    EXPECT_TRUE(b.isGameOver());
    EXPECT_EQ(b.won(), e.won);
    EXPECT_FALSE(b.tap(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Ends, LevelEnd,
                         ::testing::Values(EndCase{1, 5, true}, EndCase{2, 1, false},
                                           EndCase{1, 1, true}));  // the win comes before the fail

// ------------------------------------------------------------ tools

struct ToolCase {
    const char* name;
    std::vector<std::pair<int, std::string>> tools;
    int cleared;  // distinct cells cleared until the board has settled
};

class Tools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(Tools, ATappedToolClearsItsAreaAndTouchingToolsCombine) {
    const ToolCase& t = GetParam();
    std::vector<std::pair<int, std::string>> words = t.tools;
    // Three lone colour 1 for the colour tools' beams.
    for (int at : {cellAt(0, 0), cellAt(0, 8), cellAt(8, 8)}) words.push_back({at, "1"});
    Board b = ready(levelOf(checker(words)));
    ASSERT_TRUE(b.tap(4, 4));
    EXPECT_EQ(b.steps(), 19);
    ASSERT_TRUE(b.settle());
    EXPECT_EQ(distinct(cellsOf(b, EventType::Cleared)).size(), static_cast<size_t>(t.cleared));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, Tools,
    ::testing::Values(
        ToolCase{"row", {{cellAt(4, 4), "row"}}, 9}, ToolCase{"column", {{cellAt(4, 4), "column"}}, 9},
        ToolCase{"bomb", {{cellAt(4, 4), "bomb"}}, 9},
        // The tool and the three colour 1 its beams reach.
        ToolCase{"colourTool", {{cellAt(4, 4), "colourtool1"}}, 4},
        // Row and column of the tapped cell; the two tools went into the combination.
        ToolCase{"rowAndColumn", {{cellAt(4, 4), "row"}, {cellAt(4, 5), "column"}}, 15},
        ToolCase{"twoBombs", {{cellAt(4, 4), "bomb"}, {cellAt(4, 5), "bomb"}}, 47},
        // Three rows and three columns round the tapped cell.
        ToolCase{"bombAndRow", {{cellAt(4, 4), "bomb"}, {cellAt(4, 5), "row"}}, 43},
        ToolCase{"twoColourTools", {{cellAt(4, 4), "colourtool1"}, {cellAt(4, 5), "colourtool2"}}, 79},
        // A row tool caught in a column's area fires too.
        ToolCase{"chain", {{cellAt(4, 4), "column"}, {cellAt(0, 4), "row"}}, 17}),
    [](const ::testing::TestParamInfo<ToolCase>& param) { return std::string(param.param.name); });

TEST(Tools, AColourToolWithALineToolTurnsItsColourIntoToolsThatFireOneByOne) {
    Board b = ready(levelOf(checker(
        {{cellAt(4, 4), "colourtool1"}, {cellAt(4, 5), "row"}, {cellAt(0, 0), "1"}, {cellAt(8, 8), "1"}})));
    ASSERT_TRUE(b.tap(4, 4));
    ASSERT_TRUE(b.settle());
    // Both colour 1 became line tools and fired: two rows or columns, the one through a corner each.
    const std::set<int> cleared = distinct(cellsOf(b, EventType::Cleared));
    EXPECT_GE(cleared.size(), 16u);
    EXPECT_TRUE(cleared.count(cellAt(0, 0)) && cleared.count(cellAt(8, 8)));
}

// -------------------------------------------------------------- ice

TEST(Ice, IceSpreadsToOneNeighbourAfterAMoveButNotAfterAMoveThatBrokeIce) {
    // Far from the pair, the ice takes its left neighbour (left, right, up, down: the first that may freeze).
    Board far = ready(levelOf(checker({{cellAt(8, 0), "1"}, {cellAt(8, 1), "1"}, {cellAt(0, 4), "ice"}})));
    ASSERT_TRUE(far.tap(8, 0));
    ASSERT_TRUE(far.settle());
    EXPECT_EQ(cellsOf(far, EventType::IceStarted), (std::vector<int>{cellAt(0, 3)}));
    // The board takes taps while the ice forms; it is ice a little later.
    EXPECT_TRUE(far.takesTap());
    for (int i = 0; i < 60; ++i) far.advanceFrame();
    EXPECT_EQ(far.at(0, 3).kind, ELEMENT_ICE);
    // Next to the pair, the ice is broken and no other ice spreads in that move.
    Board near = ready(levelOf(
        checker({{cellAt(8, 0), "1"}, {cellAt(8, 1), "1"}, {cellAt(7, 1), "ice"}, {cellAt(0, 4), "ice"}})));
    ASSERT_TRUE(near.tap(8, 0));
    ASSERT_TRUE(near.settle());
    EXPECT_TRUE(cellsOf(near, EventType::IceStarted).empty());
}

// ---------------------------------------------------------- boosters

struct BoosterCase {
    const char* name;
    int id;
    int cleared;
};

class Booster : public ::testing::TestWithParam<BoosterCase> {};

TEST_P(Booster, ABoostersBoardEffectFollowsItsAnimationAndSpendsNoStep) {
    const BoosterCase& c = GetParam();
    Board b = ready(levelOf(checker({{cellAt(4, 4), "1"}, {cellAt(0, 0), "1"}, {cellAt(8, 8), "1"}})));
    ASSERT_TRUE(b.canAimBooster(c.id, 4, 4));
    b.fireBooster(c.id, 4, 4);
    EXPECT_FALSE(b.takesTap());
    EXPECT_TRUE(b.events().size() == 1 && b.events()[0].type == EventType::BoosterFired);
    ASSERT_TRUE(b.settle());
    EXPECT_EQ(b.steps(), 20);
    EXPECT_EQ(distinct(cellsOf(b, EventType::Cleared)).size(), static_cast<size_t>(c.cleared));
    if (c.id == 4) {
        EXPECT_FALSE(cellsOf(b, EventType::Reshuffled).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Boosters, Booster,
                         ::testing::Values(BoosterCase{"hammer", 0, 1}, BoosterCase{"train", 1, 9},
                                           BoosterCase{"brush", 2, 9}, BoosterCase{"magnet", 3, 3},
                                           BoosterCase{"bucket", 4, 0}),
                         [](const ::testing::TestParamInfo<BoosterCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Booster, TheMagnetTakesOnlyAColourAndNoBoosterTakesFreeGoodsOrAnEmptyCell) {
    Board b = ready(levelOf(checker({{cellAt(4, 4), "soft"},
                                     {cellAt(4, 5), "goods1"},
                                     {cellAt(4, 6), "0"},
                                     {cellAt(0, 0), "4"},
                                     {cellAt(0, 1), "4"}})));
    EXPECT_FALSE(b.canAimBooster(3, 4, 4));
    EXPECT_TRUE(b.canAimBooster(0, 4, 4));
    for (int id = 0; id < 5; ++id) {
        EXPECT_FALSE(b.canAimBooster(id, 4, 5)) << id;
        EXPECT_FALSE(b.canAimBooster(id, 4, 6)) << id;
    }
}

// -------------------------------------------------- hints and reshuffle

TEST(Reshuffle, ABoardWithoutMovesIsReshuffledOnceAndTakesTapsWhenItHasSettled) {
    // Three colours laid so that no two touching cells match.
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        std::string line;
        for (int c = 0; c < 9; ++c) line += std::to_string(1 + (r + 2 * c) % 3) + " ";
        rows.push_back(line);
    }
    const board::Level level = levelOf(rows);
    std::string laid;
    for (const auto& row : level.cells) {
        for (size_t c = 0; c < row.size(); ++c) laid += (c ? " " : "") + std::to_string(row[c]);
        laid += '\n';
    }
    Board start(level, 1);
    EXPECT_FALSE(start.takesTap());
    ASSERT_TRUE(start.settle());
    EXPECT_TRUE(start.takesTap());
    EXPECT_NE(kindsOf(start), laid);
}

TEST(Hint, TheHintIsTheLargestGroupAndGroupsOfFiveOrMoreShowTheirTool) {
    std::vector<std::pair<int, std::string>> words = {{cellAt(0, 0), "1"}, {cellAt(0, 1), "1"}};
    for (int c = 0; c < 6; ++c) words.push_back({cellAt(8, c), "4"});
    Board b = ready(levelOf(checker(words)));
    EXPECT_EQ(b.hintCells().size(), 6u);
    EXPECT_EQ(b.at(8, 0).shadow, 2);  // a column tool
    EXPECT_EQ(b.at(0, 0).shadow, 0);
}

// ------------------------------------------------------------ copies

/// Everything that decides the rest of a level, as text.
std::string fingerprint(const Board& b) {
    std::string out = kindsOf(b);
    for (int r = 0; r < Board::ROWS; ++r)
        for (int c = 0; c < Board::COLS; ++c) out += std::to_string(b.at(r, c).overlay);
    out += " steps " + std::to_string(b.steps()) + " score " + std::to_string(b.score()) + " frame " +
           std::to_string(b.frame()) + " random " + std::to_string(b.random().state()) + " goals";
    for (int i = 0; i < board::GOAL_SLOTS; ++i) out += " " + std::to_string(b.goalLeft(i));
    return out;
}

/// Taps the first (or last) cell in row order that the board takes, until it settles; false when none is
/// taken.
bool playOne(Board& b, bool fromEnd) {
    for (int i = 0; i < Board::ROWS * Board::COLS; ++i) {
        const int at = fromEnd ? Board::ROWS * Board::COLS - 1 - i : i;
        if (b.tap(at / Board::COLS, at % Board::COLS)) return b.settle();
    }
    return false;
}

TEST(Copy, ACopyPlaysOnApartAndTheSameMovesBringItToTheSameState) {
    // Four colours in a fixed scatter, goals to play for.
    std::vector<std::string> rows;
    uint32_t x = 12345;
    for (int r = 0; r < 9; ++r) {
        std::string line;
        for (int c = 0; c < 9; ++c) {
            x = x * 1103515245u + 12345u;
            line += std::to_string(1 + (x >> 16) % 4) + " ";
        }
        rows.push_back(line);
    }
    board::Level level =
        levelOf(rows, {ELEMENT_COLOR, ELEMENT_COLOR + 1, ELEMENT_COLOR + 2, ELEMENT_COLOR + 3}, 30);
    level.goals[0] = {ELEMENT_COLOR, 200};
    Board original(level, 3);
    ASSERT_TRUE(original.settle());
    const Board snapshot = original;
    const std::string atCopy = fingerprint(snapshot);

    Board apart = snapshot, again = snapshot;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(playOne(original, false));
        ASSERT_TRUE(playOne(apart, true));
    }
    EXPECT_NE(fingerprint(apart), fingerprint(original));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(playOne(again, false));
    EXPECT_EQ(fingerprint(again), fingerprint(original));
    EXPECT_EQ(fingerprint(snapshot), atCopy);
}

}  // namespace
