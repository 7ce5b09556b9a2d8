// Level files: decoding into the level tables, the lists built from the
// colour row, and the strict rejection of malformed files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/SmallStack.h"
#include "support/TempDir.h"
#include "tools/uiData.h"
#include "tools/uiLevelFile.h"

namespace {

// Reads the whole file in binary mode, so the text reaches the parser byte for byte. A fixture
// that cannot be opened gives an empty string and no failure here; the test that uses it fails
// later.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZOPPEL_TEST_DIR) + "/fixtures/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Level files are looked up in a temporary folder only.
class LevelFileTest : public ::testing::Test {
protected:
    // The file lookup is one shared instance, so its root and search paths are saved before they
    // are changed. The static level values are reset as well, since the step count and goal
    // counters outlive a test's own `data_`.
    void SetUp() override {
        engine::Files& files = engine::Files::instance();
        savedRoot_ = files.assetRoot();
        savedPaths_ = files.searchPaths();
        files.clearSearchPaths();
        files.setAssetRoot(dir_.path());
        uiData::resetStaticData();
    }
    void TearDown() override {
        engine::Files& files = engine::Files::instance();
        files.setAssetRoot(savedRoot_);
        // Clearing first drops whatever paths the test left; the saved ones are then added back in
        // their old order.
        files.clearSearchPaths();
        for (const auto& p : savedPaths_) files.addSearchPath(p);
        uiData::resetStaticData();
    }
    /// Puts a fixture in place as the level file of level number `number`.
    void install(const std::string& name, int number) {
        // The number in the file name counts from 1, while loadZoppelMapData takes an index from
        // 0. Installing a second fixture under the same number swaps the file, which the rejection
        // tests rely on.
        dir_.write("map/MapData_" + std::to_string(number) + ".json", fixture(name));
    }

    test::TempDir dir_;
    // A new object for each test, as gtest builds the fixture anew. Only the non-static tables
    // start fresh with it; the `uiData::` values need the reset in SetUp.
    uiData data_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(LevelFileTest, LoadsEveryTableOfALevel) {
    install("valid_basic.json", 1);
    ASSERT_TRUE(data_.loadZoppelMapData(0));
    EXPECT_EQ(uiData::curTaskMoveSteps, 25);
    ASSERT_EQ(data_.mapTaskData.size(), 4u);
    const int ids[4] = {1, -1, 17, 0}, nums[4] = {20, 6, 4, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data_.mapTaskData[i].id, ids[i]);
        EXPECT_EQ(data_.mapTaskData[i].num, nums[i]);
        // Both static counters of a slot start at the number stored in the goal.
        EXPECT_EQ(uiData::curTaskNum[i], nums[i]);
        EXPECT_EQ(uiData::curTaskShowNum[i], nums[i]);
    }
    // Kinds 1, -1 and 17 count as goals, and the last slot, with kind 0, does not.
    EXPECT_EQ(data_.getTaskNum(), 3);
    EXPECT_EQ(data_.mapColorIDs, (std::vector<int>{1, 2, 3, 4}));
    // Each refill colour c from 1 to 4 adds c, c + 9 and c + 23, so 2 gives 2, 11, 25. The five
    // ids 7, 8, 9, 16, 18 close the list.
    EXPECT_EQ(data_.mapChangeIDs,
              (std::vector<int>{1, 10, 24, 2, 11, 25, 3, 12, 26, 4, 13, 27, 7, 8, 9, 16, 18}));
    EXPECT_TRUE(data_.mapJewelIDs.empty());
    // Rows top first, columns left to right.
    EXPECT_EQ(data_.mapData[0][0], -1);
    EXPECT_EQ(data_.mapData[0][1], 1);
    // A cell code is the overlay times 1000 plus the kind: 1005 is overlay 1 on kind 5, and 2017
    // below is overlay 2 on kind 17.
    EXPECT_EQ(data_.mapData[2][1], 1005);
    EXPECT_EQ(data_.mapData[3][2], 2003);
    EXPECT_EQ(data_.mapData[4][4], 1000);
    EXPECT_EQ(data_.mapData[6][2], 2017);
    EXPECT_EQ(data_.mapData[8][8], -1);
    EXPECT_EQ(data_.mapData[8][2], 3);
}

TEST_F(LevelFileTest, LevelIndexNReadsFileNumberNPlusOne) {
    EXPECT_EQ(uiLevelFile::fileName(0), "map/MapData_1.json");
    EXPECT_EQ(uiLevelFile::fileName(199), "map/MapData_200.json");
    // Only file 200 exists, so index 199 must load and index 0 must fail; a loader that ignored
    // the offset or the index would break one of the two.
    install("valid_basic.json", 200);
    EXPECT_TRUE(data_.loadZoppelMapData(199));
    EXPECT_FALSE(data_.loadZoppelMapData(0));
}

TEST(CellCode, SplitsIntoOverlayAndKind) {
    // The split is the quotient and remainder by 1000, both truncated towards zero, which is why
    // -1 gives 0 and -1 while -1000 gives -1 and 0. A code is valid if it is -1, or not negative
    // with a kind from 0 to 50. The overlay is not limited here: 3050 passes, and overlay 3 is
    // left to the level checker.
    const struct {
        int code, addId, colourId;
        bool valid;
    } cases[] = {
        {-1, 0, -1, true},    {0, 0, 0, true},       {50, 0, 50, true},   {1000, 1, 0, true},
        {1005, 1, 5, true},   {2017, 2, 17, true},   {3050, 3, 50, true}, {51, 0, 51, false},
        {1051, 1, 51, false}, {1999, 1, 999, false}, {-2, 0, -2, false},  {-1000, -1, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uiLevelFile::addIdOf(c.code), c.addId) << c.code;
        EXPECT_EQ(uiLevelFile::colorIdOf(c.code), c.colourId) << c.code;
        EXPECT_EQ(uiLevelFile::isValidCellCode(c.code), c.valid) << c.code;
    }
}

TEST(ColourRow, BuildsRefillAndChangeLists) {
    using Row = std::array<int, 9>;
    // Zero and negative entries are skipped, while repeated colours stay, in row order. A colour
    // such as 3 or 6 brings its two companions (6 gives 6, 15, 29), but 45 and 7 bring only
    // themselves. The fixed ids follow even for an empty row, so a 7 in the row appears twice in
    // the change list.
    const struct {
        Row row;
        std::vector<int> colours, changes;
    } cases[] = {
        {{1, 2, 3, 0, 0, 0, 0, 0, 0}, {1, 2, 3}, {1, 10, 24, 2, 11, 25, 3, 12, 26, 7, 8, 9, 16, 18}},
        {{3, 0, 3, 0, 0, 0, 0, 0, 0}, {3, 3}, {3, 12, 26, 3, 12, 26, 7, 8, 9, 16, 18}},
        {{0, 45, 0, 6, 0, 0, 0, 0, 0}, {45, 6}, {45, 6, 15, 29, 7, 8, 9, 16, 18}},
        {{0, -4, 0, 0, 0, 0, 0, 0, 0}, {}, {7, 8, 9, 16, 18}},
        {{7, 0, 0, 0, 0, 0, 0, 0, 0}, {7}, {7, 7, 8, 9, 16, 18}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uiLevelFile::colorIDs(c.row), c.colours);
        EXPECT_EQ(uiLevelFile::changeIDs(c.row), c.changes);
    }
}

TEST_F(LevelFileTest, ASecondLoadReplacesEveryTable) {
    install("valid_basic.json", 1);
    install("valid_jewels_no_refill.json", 2);
    ASSERT_TRUE(data_.loadZoppelMapData(0));
    // Puts a jewel in the list first, so that finding it empty after the second load proves it was
    // cleared.
    data_.addJewelUnit(46);
    ASSERT_TRUE(data_.loadZoppelMapData(1));
    // The new board has kind 45 in its top row, checked below, yet the list is empty: loading
    // clears it and does not collect jewels from the cells.
    EXPECT_TRUE(data_.mapJewelIDs.empty());
    EXPECT_TRUE(data_.mapColorIDs.empty());  // a level without refill colours is valid
    EXPECT_EQ(data_.mapChangeIDs, (std::vector<int>{7, 8, 9, 16, 18}));
    EXPECT_EQ(uiData::curTaskMoveSteps, 30);
    EXPECT_EQ(data_.mapTaskData[0].id, 45);
    EXPECT_EQ(data_.mapTaskData[1].id, 0);
    // This slot held 6 after the first level, so a counter left over from it would show here.
    EXPECT_EQ(uiData::curTaskNum[1], 0);
    EXPECT_EQ(data_.getTaskNum(), 1);
    EXPECT_EQ(data_.mapData[0][1], 45);
}

TEST_F(LevelFileTest, JewelsAreListedOnceInOrderOfFirstAppearance) {
    // 45 and 50 are accepted while their neighbours 44 and 51 are ignored, as is 12. The second 45
    // and 47 add nothing.
    for (int id : {45, 47, 45, 12, 51, 44, 50, 47}) data_.addJewelUnit(id);
    EXPECT_EQ(data_.mapJewelIDs, (std::vector<int>{45, 47, 50}));
}

TEST_F(LevelFileTest, OnlySlotsWithAKindCountAsGoals) {
    LevelFileData level;
    // The kind alone decides: {0, 5} has a number but no kind and is left out, while {-2, 3} and
    // {7, 1} count. In the second set {-1, 0} counts although its number is 0. The count must also
    // drop from 2 to 1, so applying a level replaces it rather than adding to it.
    level.tasks = {{{0, 5}, {-2, 3}, {0, 0}, {7, 1}}};
    data_.applyLevel(level);
    EXPECT_EQ(data_.getTaskNum(), 2);
    level.tasks = {{{-1, 0}, {0, 9}, {0, 9}, {0, 9}}};
    data_.applyLevel(level);
    EXPECT_EQ(data_.getTaskNum(), 1);
}

struct Rejection {
    const char* fixture;
    const char* fault;
};

// Takes the temporary folder and `install` from the fixture and the broken file from the
// parameter, so each broken file runs as a test of its own with fresh tables.
class LevelFileRejection : public LevelFileTest, public ::testing::WithParamInterface<Rejection> {};

TEST_P(LevelFileRejection, LogsOneLineAndLeavesTheTablesAlone) {
    install("valid_basic.json", 1);
    ASSERT_TRUE(data_.loadZoppelMapData(0));
    // The file load leaves the jewel list empty, so one entry is added; otherwise a failed load
    // that cleared the list would go unnoticed.
    data_.addJewelUnit(48);
    // The copy covers only the non-static tables. Static values are shared by both objects, so the
    // step count is kept apart and the goal counter is compared with the 20 of the good file.
    const uiData before = data_;
    const int stepsBefore = uiData::curTaskMoveSteps;

    install(GetParam().fixture, 1);
    // Capturing starts after the good load, so the single expected line belongs to the rejected
    // file.
    engine::LogCapture log;
    EXPECT_FALSE(data_.loadZoppelMapData(0));
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(line.rfind("get json data err! [map/MapData_1.json] ", 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;

    EXPECT_EQ(uiData::curTaskMoveSteps, stepsBefore);
    EXPECT_EQ(data_.mapColorIDs, before.mapColorIDs);
    EXPECT_EQ(data_.mapChangeIDs, before.mapChangeIDs);
    EXPECT_EQ(data_.mapJewelIDs, before.mapJewelIDs);
    EXPECT_EQ(data_.mapData, before.mapData);
    EXPECT_EQ(data_.mapTaskData[0].id, before.mapTaskData[0].id);
    EXPECT_EQ(uiData::curTaskNum[0], 20);
}

// Entries, rows and columns in the messages count from 0. Entry 1 is the goal row, entry 2 the
// colour row, and board row r is entry r + 3, so board row 8 is entry 11, the last of the 12.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, LevelFileRejection,
    ::testing::Values(
        Rejection{"bad_not_json.json", "not valid JSON"},
        Rejection{"bad_root_object.json", "the root is an object, not an array"},
        Rejection{"bad_11_entries.json", "the root array holds 11 entries, 12 expected"},
        Rejection{"bad_13_entries.json", "the root array holds 13 entries, 12 expected"},
        Rejection{"bad_goal_row_short.json", "entry 1 (goal row) holds 8 values, 9 expected"},
        Rejection{"bad_goal_row_float.json", "entry 1 (goal row), index 2: 1.5 is not a 32-bit integer"},
        Rejection{"bad_colour_row_not_array.json",
                  "entry 2 (colour row) is a number (3), not an array of 9 integers"},
        Rejection{"bad_board_row_long.json", "entry 7 (board row 4) holds 10 values, 9 expected"},
        Rejection{"bad_board_cell_string.json",
                  "entry 5 (board row 2), index 3: \"1\" is not a 32-bit integer"},
        Rejection{"bad_cell_not_32bit.json",
                  "entry 6 (board row 3), index 6: 3000000000 is not a 32-bit integer"},
        Rejection{"bad_cell_colour_51.json",
                  "entry 9 (board row 6), column 7: cell code 51 has colour id 51, outside 0 to 50"},
        Rejection{"bad_cell_1051.json",
                  "entry 4 (board row 1), column 0: cell code 1051 has colour id 51, outside 0 to 50"},
        Rejection{"bad_cell_negative.json",
                  "entry 11 (board row 8), column 8: cell code -2 is negative and not -1"},
        Rejection{"bad_goal_kind_int_min.json",
                  "entry 1 (goal row), index 5: goal kind -2147483648 is no kind"},
        Rejection{"bad_goal_kind_minus3.json", "entry 1 (goal row), index 5: goal kind -3 is no kind"},
        Rejection{"bad_goal_kind_51.json", "entry 1 (goal row), index 5: goal kind 51 is no kind"}),
    [](const ::testing::TestParamInfo<Rejection>& test) {
        // gtest allows only letters, digits and underscores in a parameter name, so the extension
        // is cut off and any other character becomes an underscore. The names must also stay
        // unique within the suite.
        std::string name = test.param.fixture;
        name = name.substr(0, name.find('.'));
        for (char& ch : name) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(LevelFileParse, DeeplyNestedTextIsRefusedWithoutExhaustingASmallStack) {
    // 40 KB of nested arrays as the whole file, and 400 KB of them where a goal
    // value should be, parsed on a thread with a phone's 1 MB stack.
    std::string inRow = fixture("valid_basic.json");
    // The five characters replaced are "[25, ", and 25 is put back after the nested value. The row
    // then has 10 values instead of 9 and is refused by its count. If the fixture no longer
    // contained the searched text, replace would throw.
    inRow.replace(inRow.find("[25, 1, 20"), 5, "[" + test::nestedArrays(200000) + ", 25, ");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {test::nestedArrays(20000), "the root array holds 1 entries, 12 expected"},
        {inRow, "entry 1 (goal row) holds 10 values, 9 expected"},
    };
    for (const auto& [text, expected] : cases) {
        std::string fault;
        // Starts as true, so the false expected below can only come from the parser.
        bool parsed = true;
        LevelFileData level;
        // A lambda names no structured binding (clang 14 refuses it).
        const std::string& file = text;
        ASSERT_TRUE(test::runOnSmallStack([&] { parsed = uiLevelFile::parse(file, level, fault); }));
        EXPECT_FALSE(parsed);
        EXPECT_EQ(fault, expected);
    }
}

TEST_F(LevelFileTest, ALevelTheCheckerFaultsPlaysAsItsFileSaysAfterOneLineNamingTheFile) {
    struct Case {
        const char* fixture;
        const char* said;  // a part of the errors
    };
    // Both files have the right shape and valid cell codes, so they load. 3004, for instance, has
    // the valid kind 4, and only the checker objects to its overlay.
    const Case cases[] = {
        {"unwinnable_goals.json", "can never be met"},
        {"bad_overlay_3.json", "cell code 3004 has add-id 3, no overlay of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        install(c.fixture, 3);
        // A new capture for each case keeps the count at one line per file.
        engine::LogCapture log;
        EXPECT_TRUE(data_.loadZoppelMapData(2));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("level file [map/MapData_3.json] cannot be played as meant: ", 0), 0u)
            << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.said), std::string::npos) << log.lines()[0];
    }
    // A level without faults loads without a line.
    install("valid_basic.json", 1);
    engine::LogCapture quiet;
    EXPECT_TRUE(data_.loadZoppelMapData(0));
    EXPECT_EQ(quiet.lines(), std::vector<std::string>{});
}

TEST_F(LevelFileTest, AMissingFileIsLoggedByName) {
    install("valid_basic.json", 1);
    ASSERT_TRUE(data_.loadZoppelMapData(0));
    engine::LogCapture log;
    // Index 4 asks for file 5, which was not installed. The 25 steps and four colours checked
    // below are still those of the first load.
    EXPECT_FALSE(data_.loadZoppelMapData(4));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"json file is not find [map/MapData_5.json]"}));
    EXPECT_EQ(uiData::curTaskMoveSteps, 25);
    EXPECT_EQ(data_.mapColorIDs.size(), 4u);
}

}  // namespace
