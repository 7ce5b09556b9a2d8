// Values no play can produce, read from a damaged or edited save file: each is
// brought into its range at load with one line naming the file and the field,
// every other value is kept, and the files are rewritten only by the next save,
// with nothing changed but the bounded value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PlayerDataFixture.h"
#include "engine/core/Log.h"
#include "tools/uiData.h"
#include "tools/uiLives.h"
#include "tools/uiRms.h"

namespace {

using test::PlayerDataFixture;

/// Where a value of a layout starts in its file.
size_t offsetOf(const std::vector<uiRms::Value>& layout, const std::string& field, int index) {
    // Adds up the widths of the values before the wanted one, 1 byte for a BOOL and 4 for the
    // rest: after one BOOL and two integers the next value starts at 9. This holds only while the
    // layout lists the values in file order without padding.
    size_t offset = 0;
    for (const uiRms::Value& v : layout) {
        if (field == v.field && v.index == index) return offset;
        offset += v.type == uiRms::Value::BOOL ? 1 : 4;
    }
    // The failure is recorded but does not stop the test, which goes on with offset 0.
    ADD_FAILURE() << "no field " << field;
    return 0;
}

// Writes the low byte first, so -3 becomes FD FF FF FF. The value goes through an unsigned type to
// make the shifts well defined. The caller must make sure that four bytes exist at the offset.
void putInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[offset + static_cast<size_t>(k)] = static_cast<uint8_t>(u >> (8 * k));
}

/// Lines that say a value was bounded.
int boundLines(const engine::LogCapture& log) {
    // Counts only lines with the words "taken as", so other messages logged during a load do not
    // disturb the tests.
    int n = 0;
    for (const std::string& line : log.lines()) n += line.find("taken as") != std::string::npos ? 1 : 0;
    return n;
}

struct BoundCase {
    // Selects the path, the layout and the save function together; the three must belong to the
    // same file.
    bool mainFile;
    const char* field;
    // -1 for a single value, otherwise the element of an array field.
    int index;
    int32_t stored;
    int32_t loaded;  // what the game plays with
    const char* line;
};

class LoadBoundsTest : public PlayerDataFixture {
protected:
    /// Progress worth keeping in both files: levels 0..3 open with stars, coins, a flag.
    void saveSomeProgress() {
        // The lives and countdown lie inside their ranges, so the one damaged value is the only
        // reason for a line in the log.
        uiData::HpNum = 2;
        uiData::onLineSecond = 120;
        uiData::curCoin = 4321;
        uiData::isBoxOpen = true;
        for (int i = 0; i <= 3; ++i) {
            uiData::mapV2Info[i] = 1;
            uiData::mapV2Star[i] = 1 + i % 3;
            uiData::mapV2OpenAni[i] = 1;
        }
        ASSERT_TRUE(uiRms::writeRMS());
        ASSERT_TRUE(uiRms::writeVersion2RMS());
    }
    void expectProgressKept() {
        EXPECT_EQ(uiData::curCoin, 4321);
        EXPECT_TRUE(uiData::isBoxOpen);
        // Must still be 3 when a mark at 250 or 999 was stored, since marks past index 199 are
        // dropped and do not move the last open level.
        EXPECT_EQ(uiData::getLastOpenMapID(), 3);
        for (int i = 0; i <= 3; ++i) EXPECT_EQ(uiData::getMapStar(i), 1 + i % 3) << i;
    }
};

TEST_F(LoadBoundsTest, EachValueOutOfRangeIsBoundedAndLoggedAndNothingElseChanges) {
    const BoundCase cases[] = {
        {true, "HpNum", -1, -3, 0, "engine_ui_rms_db: HpNum (lives) -3 outside 0..5, taken as 0"},
        {true, "HpNum", -1, 9, 5, "engine_ui_rms_db: HpNum (lives) 9 outside 0..5, taken as 5"},
        {true, "onLineSecond", -1, 100000, 300,
         "engine_ui_rms_db: onLineSecond (seconds to the next life) 100000 outside 0..300, taken as 300"},
        {true, "onLineSecond", -1, -7, 0, "onLineSecond (seconds to the next life) -7 outside 0..300"},
        {false, "mapV2Info", 250, 1, 0,
         "engine_ui_rms_v2_db: mapV2Info (open levels) marks 1 levels past the last level index 199 open, "
         "the highest 250"},
        {false, "mapV2Info", 999, 7, 0, "the highest 999"},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.stored);
        // Clears what the previous case loaded, because saveSomeProgress sets only some of the
        // fields it writes.
        uiData::resetStaticData();
        saveSomeProgress();
        const std::string path = c.mainFile ? mainPath() : v2Path();
        std::vector<uint8_t> damaged = *fileBytes(path);
        const auto& layout = c.mainFile ? uiRms::mainFileLayout() : uiRms::version2FileLayout();
        const size_t offset = offsetOf(layout, c.field, c.index);
        putInt(damaged, offset, c.stored);
        writeFileBytes(path, damaged);

        // Empties the values in memory, so everything checked from here on was read from the
        // damaged file.
        uiData::resetStaticData();
        engine::LogCapture log;
        uiData::loadPlayerData();
        EXPECT_EQ(boundLines(log), 1) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.contains(c.line)) << (log.lines().empty() ? "no line" : log.lines().front());
        // Any field other than the two named ones is read as an element of mapV2Info, so a case
        // for a new field needs a branch here.
        const int32_t loaded = std::string(c.field) == "HpNum"          ? uiData::HpNum
                               : std::string(c.field) == "onLineSecond" ? uiData::onLineSecond.load()
                                                                        : uiData::mapV2Info[c.index];
        EXPECT_EQ(loaded, c.loaded);
        expectProgressKept();
        EXPECT_EQ(*fileBytes(path), damaged) << "the file stays as it was until the next save";

        ASSERT_TRUE(c.mainFile ? uiRms::writeRMS() : uiRms::writeVersion2RMS());
        // Built from the damaged bytes with just the four of the bounded value replaced, so a save
        // that altered or lost any other byte fails the comparison.
        std::vector<uint8_t> expected = damaged;
        putInt(expected, offset, c.loaded);
        EXPECT_EQ(*fileBytes(path), expected) << "only the bounded value is written differently";
    }
}

TEST_F(LoadBoundsTest, ValuesInRangeAreLoadedAsTheyAreWithoutALine) {
    saveSomeProgress();
    std::vector<uint8_t> main = *fileBytes(mainPath());
    // 0 lives, 300 seconds and level index 199 are the outermost allowed values, so a bound that
    // is off by one would log a line or change one of them.
    putInt(main, offsetOf(uiRms::mainFileLayout(), "HpNum", -1), 0);
    putInt(main, offsetOf(uiRms::mainFileLayout(), "onLineSecond", -1), 300);
    writeFileBytes(mainPath(), main);
    std::vector<uint8_t> v2 = *fileBytes(v2Path());
    putInt(v2, offsetOf(uiRms::version2FileLayout(), "mapV2Info", 199), 1);  // the last level
    writeFileBytes(v2Path(), v2);

    uiData::resetStaticData();
    engine::LogCapture log;
    uiData::loadPlayerData();
    EXPECT_EQ(boundLines(log), 0) << testing::PrintToString(log.lines());
    EXPECT_EQ(uiData::HpNum, 0);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
    // Levels between 3 and 199 were not marked by this test, so the result is the highest open
    // index and not the end of an unbroken run.
    EXPECT_EQ(uiData::getLastOpenMapID(), 199);
}

}  // namespace
