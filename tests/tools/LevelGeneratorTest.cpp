// zoppel-level generate: what a designer asks for is what the file holds, and
// the same seed gives the same file.
#include <gtest/gtest.h>

#include "tools/LevelCheck.h"
#include "LevelGenerator.h"

namespace {

// Used where generation must succeed. A refusal fails the test with the generator's reason, but
// the level is still returned, so later checks may fail as well.
LevelFileData make(const GenerateOptions& o) {
    LevelFileData level;
    std::string fault;
    EXPECT_TRUE(LevelGenerator::generate(o, level, fault)) << fault;
    return level;
}

// Both rows are inclusive, and the defaults cover the whole board. The remainder by 1000 drops the
// overlay, so 2048 counts as kind 48.
int countKind(const LevelFileData& level, int colourId, int fromRow = 0, int toRow = 8) {
    int n = 0;
    for (int r = fromRow; r <= toRow; ++r)
        for (int code : level.cells[static_cast<size_t>(r)]) n += code >= 0 && code % 1000 == colourId;
    return n;
}

// The test for `code >= 0` matters here: -1 marks a place without a cell, and -1 / 1000 is 0,
// which would count it as a cell with overlay 0.
int countOverlay(const LevelFileData& level, int addId) {
    int n = 0;
    for (const auto& row : level.cells)
        for (int code : row) n += code >= 0 && code / 1000 == addId;
    return n;
}

TEST(LevelGenerator, SameSeedSameFileOtherSeedOtherBoard) {
    GenerateOptions o;
    o.seed = 11;
    o.obstacles = {{"box", 6, "any"}};
    const std::string a = LevelGenerator::toJson(make(o), 3);
    // The level is generated anew for each side, so this covers the generator and the writing of
    // the file together.
    EXPECT_EQ(a, LevelGenerator::toJson(make(o), 3));
    o.seed = 12;
    EXPECT_NE(a, LevelGenerator::toJson(make(o), 3));
}

TEST(LevelGenerator, PlacesEachKindInItsRegionMirroredWithGoalsCounted) {
    GenerateOptions o;
    o.seed = 5;
    o.colours = 5;
    o.obstacles = {{"ice", 7, "bottom"}, {"layer3", 4, "top"}, {"block", 6, "middle"}};
    o.overlays = {{"bubble", 10, "any"}, {"lock", 3, "lower"}};
    o.goals = {{"ice", 0}, {"layer1", 0}, {"block", 0}, {"bubble", 0}};
    o.steps = 30;
    const LevelFileData level = make(o);
    // The same number in rows 6 to 8 and on the whole board proves that no ice lies outside its
    // region.
    EXPECT_EQ(countKind(level, 17, 6, 8), 7);
    EXPECT_EQ(countKind(level, 17), 7);
    EXPECT_EQ(countKind(level, 20, 0, 2), 4);
    // A block may have any of six ids, 24 to 29, one for each colour, so the six counts are added
    // up.
    int blocks = 0;
    for (int id = 24; id <= 29; ++id) blocks += countKind(level, id, 3, 5);
    EXPECT_EQ(blocks, 6);
    EXPECT_EQ(countOverlay(level, 1), 10);
    EXPECT_EQ(countOverlay(level, 2), 3);
    // Mirrored left to right: every ice cell has its mirror, the odd one sits on the middle column.
    for (size_t r = 0; r < 9; ++r) {
        for (size_t c = 0; c < 9; ++c) {
            if (level.cells[r][c] % 1000 == 17) {
                // Column 4 is its own mirror, which is how an odd number such as 7 can be
                // symmetric.
                EXPECT_EQ(level.cells[r][8 - c] % 1000, 17) << r << "," << c;
            }
        }
    }
    // Goals without a count ask for everything: each 3-layer block reports its last layer once.
    EXPECT_EQ(level.tasks[0].id, 17);
    EXPECT_EQ(level.tasks[0].num, 7);
    EXPECT_EQ(level.tasks[1].id, 18);
    EXPECT_EQ(level.tasks[1].num, 4);
    // The goal has the one id 23 although the cells hold 24 to 29: blocks of every colour count
    // toward it.
    EXPECT_EQ(level.tasks[2].id, 23);
    EXPECT_EQ(level.tasks[2].num, 6);
    // The bubble is an overlay, not a kind, and its goal has a negative id. Its count is the 10
    // bubbles placed.
    EXPECT_EQ(level.tasks[3].id, -1);
    EXPECT_EQ(level.tasks[3].num, 10);
    EXPECT_EQ(level.steps, 30);
    EXPECT_TRUE(LevelCheck::review(level).empty());
}

TEST(LevelGenerator, ShapesSizeAndHolesCutTheBoard) {
    GenerateOptions o;
    o.shape = "ring";
    o.rows = 7;
    o.cols = 8;
    o.holes = 4;
    const LevelFileData level = make(o);
    int cells = 0;
    for (const auto& row : level.cells)
        for (int code : row) cells += code >= 0;
    // 7 x 8 box (rows 1 to 7, columns 0 to 7) less the ring's 3 x 3 middle and 4 holes.
    EXPECT_EQ(cells, 7 * 8 - 9 - 4);
    // One cell from each cause: row 0 lies above the seven rows, (4,4) is in the ring's open
    // middle, and column 8 is past the eight columns.
    EXPECT_EQ(level.cells[0][3], -1);
    EXPECT_EQ(level.cells[4][4], -1);
    EXPECT_EQ(level.cells[4][8], -1);
}

TEST(LevelGenerator, JewelOnlyColourRowStartsWithJewels) {
    GenerateOptions o;
    o.colourRow = {45, 46, 47};
    const LevelFileData level = make(o);
    // The bounds also rule out missing cells (-1) and overlays (1000 and up): default options give
    // a full, bare board.
    for (const auto& row : level.cells)
        for (int code : row) EXPECT_TRUE(code >= 45 && code <= 47) << code;
}

// A colour map relabels every colour-bound thing and nothing else: the same
// board, obstacles, overlays and colour row positions, with other colours.
TEST(LevelGenerator, ColourMapRelabelsTheSameBoard) {
    GenerateOptions o;
    o.seed = 8;
    o.colours = 4;
    o.obstacles = {
        {"block", 6, "middle"}, {"colourbox", 4, "top"}, {"colourtool", 2, "any"}, {"ice", 4, "bottom"}};
    o.overlays = {{"bubble", 6, "any"}, {"lock", 4, "any"}};
    o.goals = {{"colour1", 20}, {"colour4", 15}, {"colourtool2", 1}, {"block", 0}};
    o.cells = {{0, 0, 2048}, {0, 1, 1047}};  // jewels under a lock and a bubble
    // Made before the map is set; every other option stays the same, so the two boards can be
    // compared cell by cell.
    const LevelFileData plain = make(o);
    // Entry i is the new colour of colour i + 1: 1 becomes 4, 2 becomes 6, 3 becomes 1 and so on.
    // No colour keeps its own number, so every colour-bound cell must change.
    o.colourMap = {4, 6, 1, 5, 3, 2};
    const LevelFileData mapped = make(o);
    // Each family has six ids in colour order. Jewel 48 is 3 past 45, entry 3 of the map is 5, and
    // 45 + 5 - 1 gives 49. An id outside the families, such as ice (17), comes back unchanged.
    const auto expected = [&](int id) {
        const struct { int first, last; } families[] = {{1, 6}, {10, 15}, {24, 29}, {36, 41}, {45, 50}};
        for (const auto& f : families)
            if (id >= f.first && id <= f.last) return f.first + o.colourMap[size_t(id - f.first)] - 1;
        return id;
    };
    // Four colours are in use, so only the first four entries of the map show up; the other places
    // stay 0.
    EXPECT_EQ(mapped.colorRow, (std::array<int, 9>{4, 6, 1, 5, 0, 0, 0, 0, 0}));
    int relabelled = 0;
    for (size_t r = 0; r < 9; ++r) {
        for (size_t c = 0; c < 9; ++c) {
            const int code = plain.cells[r][c];
            // The overlay's thousands are kept and only the kind is mapped: 2048 becomes 2049. A
            // place without a cell stays as it is.
            const int want = code < 0 ? code : code / 1000 * 1000 + expected(code % 1000);
            EXPECT_EQ(mapped.cells[r][c], want) << r << "," << c;
            relabelled += want != code;
        }
    }
    // Keeps the comparison above from passing on a board where hardly anything had a colour to
    // change.
    EXPECT_GT(relabelled, 40);
    EXPECT_EQ(mapped.cells[0][0], 2000 + 45 + 4);  // jewel of colour 4 became colour 5's, still locked
    EXPECT_EQ(mapped.cells[0][1], 1000 + 45 + 0);  // jewel of colour 3 became colour 1's, under its bubble
    EXPECT_EQ(mapped.tasks[0].id, 4);
    EXPECT_EQ(mapped.tasks[1].id, 5);
    EXPECT_EQ(mapped.tasks[2].id, 15);  // the colour tool of colour 2 became colour 6's
    EXPECT_EQ(mapped.tasks[3].id, 23);  // every colour block counts as the fixed block
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(mapped.tasks[i].num, plain.tasks[i].num) << i;
    EXPECT_EQ(mapped.steps, plain.steps);
    EXPECT_TRUE(LevelCheck::review(mapped).empty());
}

TEST(LevelGenerator, RefusesWhatCannotBeMade) {
    struct Case {
        const char* what;
        GenerateOptions options;
        const char* fault;
    };
    // Each case starts from default options and sets only what should be refused, so the expected
    // message can have no other cause.
    std::vector<Case> cases(9);
    cases[0] = {"unknown kind", {}, "unknown element kind 'lava'"};
    cases[0].options.obstacles = {{"lava", 2, "any"}};
    // The top region is three rows of nine cells, which gives the 27 in the message.
    cases[1] = {"no room", {}, "room for 27 of 30 'ice' in region top"};
    cases[1].options.obstacles = {{"ice", 30, "top"}};
    cases[2] = {"bad region", {}, "unknown region 'sky'"};
    cases[2].options.obstacles = {{"ice", 3, "sky"}};
    cases[3] = {"five goals", {}, "a level has at most 4 goals"};
    cases[3].options.goals = {{"colour1", 5}, {"colour2", 5}, {"colour3", 5}, {"colour4", 5}, {"colour1", 5}};
    // A count of 0 asks for all there are on the board. With no ice placed that would be a goal of
    // nothing, so it is refused.
    cases[4] = {"goal of nothing", {}, "goal 'ice' has no count and the board holds none"};
    cases[4].options.goals = {{"ice", 0}};
    cases[5] = {"unknown shape", {}, "unknown shape 'star'"};
    cases[5].options.shape = "star";
    cases[6] = {"every cell a hole", {}, "the board has 81 cells: 81 holes leave none"};
    cases[6].options.holes = 81;
    // This map has the right length but names 5 twice and 6 never; the next one has only five
    // entries. Both get the same message.
    cases[7] = {"colour map with a repeat", {}, "the colour map must name each of the colours 1 to 6 once"};
    cases[7].options.colourMap = {1, 2, 3, 4, 5, 5};
    cases[8] = {"colour map too short", {}, "the colour map must name each of the colours 1 to 6 once"};
    cases[8].options.colourMap = {2, 1, 3, 4, 5};
    for (const Case& c : cases) {
        LevelFileData level;
        std::string fault;
        EXPECT_FALSE(LevelGenerator::generate(c.options, level, fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
}

}  // namespace
