// zoppel-level generate: what a designer asks for is what the file holds, and
// the same seed gives the same file.
#include <gtest/gtest.h>

#include "LevelCheck.h"
#include "LevelGenerator.h"

namespace {

LevelFileData make(const GenerateOptions& o) {
    LevelFileData level;
    std::string fault;
    EXPECT_TRUE(LevelGenerator::generate(o, level, fault)) << fault;
    return level;
}

int countKind(const LevelFileData& level, int colourId, int fromRow = 0, int toRow = 8) {
    int n = 0;
    for (int r = fromRow; r <= toRow; ++r)
        for (int code : level.cells[static_cast<size_t>(r)]) n += code >= 0 && code % 1000 == colourId;
    return n;
}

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
    EXPECT_EQ(countKind(level, 17, 6, 8), 7);
    EXPECT_EQ(countKind(level, 17), 7);
    EXPECT_EQ(countKind(level, 20, 0, 2), 4);
    int blocks = 0;
    for (int id = 24; id <= 29; ++id) blocks += countKind(level, id, 3, 5);
    EXPECT_EQ(blocks, 6);
    EXPECT_EQ(countOverlay(level, 1), 10);
    EXPECT_EQ(countOverlay(level, 2), 3);
    // Mirrored left to right: every ice cell has its mirror, the odd one sits on the middle column.
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (level.cells[r][c] % 1000 == 17) {
                EXPECT_EQ(level.cells[r][8 - c] % 1000, 17) << r << "," << c;
            }
        }
    }
    // Goals without a count ask for everything: each 3-layer block reports its last layer once.
    EXPECT_EQ(level.tasks[0].id, 17);
    EXPECT_EQ(level.tasks[0].num, 7);
    EXPECT_EQ(level.tasks[1].id, 18);
    EXPECT_EQ(level.tasks[1].num, 4);
    EXPECT_EQ(level.tasks[2].id, 23);
    EXPECT_EQ(level.tasks[2].num, 6);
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
    EXPECT_EQ(level.cells[0][3], -1);
    EXPECT_EQ(level.cells[4][4], -1);
    EXPECT_EQ(level.cells[4][8], -1);
}

TEST(LevelGenerator, JewelOnlyColourRowStartsWithJewels) {
    GenerateOptions o;
    o.colourRow = {45, 46, 47};
    const LevelFileData level = make(o);
    for (const auto& row : level.cells)
        for (int code : row) EXPECT_TRUE(code >= 45 && code <= 47) << code;
}

TEST(LevelGenerator, RefusesWhatCannotBeMade) {
    struct Case {
        const char* what;
        GenerateOptions options;
        const char* fault;
    };
    std::vector<Case> cases(7);
    cases[0] = {"unknown kind", {}, "unknown element kind 'lava'"};
    cases[0].options.obstacles = {{"lava", 2, "any"}};
    cases[1] = {"no room", {}, "room for 27 of 30 'ice' in region top"};
    cases[1].options.obstacles = {{"ice", 30, "top"}};
    cases[2] = {"bad region", {}, "unknown region 'sky'"};
    cases[2].options.obstacles = {{"ice", 3, "sky"}};
    cases[3] = {"five goals", {}, "a level has at most 4 goals"};
    cases[3].options.goals = {{"colour1", 5}, {"colour2", 5}, {"colour3", 5}, {"colour4", 5}, {"colour1", 5}};
    cases[4] = {"goal of nothing", {}, "goal 'ice' has no count and the board holds none"};
    cases[4].options.goals = {{"ice", 0}};
    cases[5] = {"unknown shape", {}, "unknown shape 'star'"};
    cases[5].options.shape = "star";
    cases[6] = {"every cell a hole", {}, "the board has 81 cells: 81 holes leave none"};
    cases[6].options.holes = 81;
    for (const Case& c : cases) {
        LevelFileData level;
        std::string fault;
        EXPECT_FALSE(LevelGenerator::generate(c.options, level, fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
    }
}

}  // namespace
