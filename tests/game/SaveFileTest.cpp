// The two save files: exact byte layout, reading back, short and missing
// files, carrying first-version progress over, and keeping the old file when a
// write fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "PlayerDataFixture.h"
#include "engine/core/Log.h"

namespace {

using test::PlayerDataFixture;

// The main file's layout written out by offset, independently of the code
// that writes it.
struct IntSpan {
    // Byte position in the file. Fields are packed with no padding, so after the two bools at 40
    // and 41 the next int starts at 42, off any 4-byte boundary.
    int offset;
    // Points at the live static value, or at the first element of an array, so the same table
    // serves to set values, to build the expected image and to check a read.
    int* first;
    // Number of consecutive ints; element k lies at offset + 4 * k, so mapStar[2] is at 497 + 8 =
    // 505.
    int count;
};

// The gaps between the spans are deliberate. They belong to the five bools, to onLineSecond at 87
// and to the two interleaved tables from 897 up to 3297 (300 pairs of 8 bytes). The last span ends
// at 3685 + 12 = 3697, the size of the file. A field moved or added here has to keep this tiling
// exact, or the coverage check in the byte-for-byte test fails.
std::vector<IntSpan> mainIntSpans() {
    return {
        {0, &uiData::teachIndex, 1},
        {4, uiData::scoreTop, 6},
        {28, &uiData::HpNum, 1},
        {32, &uiData::innerPosX, 1},
        {36, &uiData::innerPosY, 1},
        {42, uiData::curBtToolNum, 5},
        {63, &uiData::highScore, 1},
        {67, &uiData::curCoin, 1},
        {71, &uiData::curZuan, 1},
        {75, &uiData::loginDays, 1},
        {79, &uiData::lastAllDays, 1},
        {83, &uiData::lastSecs, 1},
        {93, &uiData::onLineReceivedCount, 1},
        {97, uiData::mapInfo, 100},
        {497, uiData::mapStar, 100},
        {3297, uiData::curTaskCount, 16},
        {3361, uiData::taskMarkType, 16},
        {3425, uiData::taskBox, 5},
        {3445, &uiData::curSkillPonts, 1},
        {3449, uiData::skillLockInfo, 9},
        {3485, uiData::gunLockInfo, 14},
        {3541, uiData::curInClipNum, 14},
        {3597, uiData::curBulletNum, 14},
        {3653, uiData::knifeLockInfo, 8},
        {3685, uiData::equipBoxInfo, 3},
    };
}

// A one-byte flag together with the value the tests give it. The values are mixed so that a writer
// storing the same byte for all of them would be caught.
struct BoolAt {
    int offset;
    bool* flag;
    bool value;
};

// The flags sit at scattered offsets: 40 and 41, 62, then 91 and 92. Each takes a single byte and
// so shifts the ints after it off 4-byte alignment.
std::vector<BoolAt> mainBools() {
    return {{40, &uiData::isBoxOpen, true},
            {41, &uiData::isBoxOpenInGame, false},
            {62, &uiData::firstRate, true},
            {91, &uiData::isFirtFreeAwardGo, false},
            {92, &uiData::isFirtFreeAwardReset, true}};
}

// Kept apart from the span table because onLineSecond is read through load() and is not a plain
// int that an int pointer could address.
constexpr int kOnLineSecondOffset = 87;
// From here maoDifLockInfo[j] and mapDifRateInfo[j] alternate, 8 bytes to a pair. For j = 2 the
// first is at 897 + 16 = 913 and the second at 917. An IntSpan cannot describe this, as it stands
// for ints that are contiguous in memory and in the file.
constexpr int kInterleavedOffset = 897;

/// Distinct values with all four bytes in use, negative ones included.
int32_t knownValue(uint32_t n) {
    // Multiplying by an odd number modulo 2^32 maps different n to different results, so two
    // swapped fields show up as a mismatch. The + 1 keeps n = 0 from giving 0, which would look
    // the same as an unwritten byte.
    return static_cast<int32_t>((n + 1) * 0x9E3779B9u);
}

/// Bytes of the main file that the table below fills (to show it covers each once).
std::vector<int> coverage;

// Writes the int low byte first at any offset, so 0x12345678 becomes 78 56 34 12. The caller must
// leave room for four bytes, since the index is not checked.
void putInt(std::vector<uint8_t>& image, int offset, int32_t value) {
    // Shifting the unsigned copy keeps the sign out of the way: -2 is handled as 0xFFFFFFFE and
    // gives FE FF FF FF.
    const uint32_t u = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b) {
        image[static_cast<size_t>(offset + b)] = static_cast<uint8_t>(u >> (8 * b));
        // Counts only while the image has the size that setKnownMainValues gave to coverage. Short
        // images of 28 or 30 bytes and the larger second file go through putInt too, and must
        // neither disturb the counts nor index past them.
        if (coverage.size() == image.size()) ++coverage[static_cast<size_t>(offset + b)];
    }
}

/// Gives every main-file member a known value and answers the image the file
/// must have for them.
std::vector<uint8_t> setKnownMainValues() {
    // Starts at zero, so a byte that no table entry fills stays 0 here and has a coverage count of
    // 0.
    std::vector<uint8_t> image(uiRms::RMS_SIZE, 0);
    coverage.assign(image.size(), 0);
    // The order in which n is used up is a contract with BothFilesReadBackToTheSameValues, which
    // recomputes the values in the same order: 322 ints from the spans (n = 0 to 321), 600
    // interleaved ones (322 to 921), then onLineSecond with 922. Change both places together.
    uint32_t n = 0;
    for (const IntSpan& span : mainIntSpans()) {
        for (int k = 0; k < span.count; ++k) {
            span.first[k] = knownValue(n++);
            putInt(image, span.offset + 4 * k, span.first[k]);
        }
    }
    // The pairs take n alternately, one for each table, so a writer that stored one whole table
    // after the other would give different bytes.
    for (int j = 0; j < 300; ++j) {
        uiData::maoDifLockInfo[j] = knownValue(n++);
        uiData::mapDifRateInfo[j] = knownValue(n++);
        putInt(image, kInterleavedOffset + 8 * j, uiData::maoDifLockInfo[j]);
        putInt(image, kInterleavedOffset + 8 * j + 4, uiData::mapDifRateInfo[j]);
    }
    uiData::onLineSecond = knownValue(n++);
    putInt(image, kOnLineSecondOffset, uiData::onLineSecond);
    for (const BoolAt& b : mainBools()) {
        *b.flag = b.value;
        image[static_cast<size_t>(b.offset)] = b.value ? 1 : 0;
        // Bools bypass putInt, so their bytes are counted here; without this the coverage check
        // would find 0 at the five offsets.
        ++coverage[static_cast<size_t>(b.offset)];
    }
    return image;
}

// Level i takes n = 3i, 3i + 1 and 3i + 2 for its three ints, the order they have in the file. A
// check can therefore compute the value of any single level directly: mapV2OpenAni[999] is
// knownValue(2999).
void setKnownV2Values() {
    for (uint32_t i = 0; i < uint32_t(uiData::MAP_V2_LEVELS); ++i) {
        uiData::mapV2Info[i] = knownValue(3 * i);
        uiData::mapV2Star[i] = knownValue(3 * i + 1);
        uiData::mapV2OpenAni[i] = knownValue(3 * i + 2);
    }
}

void expectBytesEqual(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual) {
    // A fatal failure leaves this helper but not the test that called it. It is still needed here,
    // because the loop below indexes both vectors with the size of the first.
    ASSERT_EQ(expected.size(), actual.size());
    int mismatches = 0;
    // Stops after eight reports, so that one shifted field does not flood the output with
    // thousands of lines.
    for (size_t i = 0; i < expected.size() && mismatches < 8; ++i) {
        if (expected[i] != actual[i]) {
            ++mismatches;
            ADD_FAILURE() << "byte at offset " << i << ": expected " << int(expected[i]) << ", got "
                          << int(actual[i]);
        }
    }
}

TEST_F(PlayerDataFixture, MainFileMatchesTheLayoutByteForByte) {
    // Besides setting the static values, this call refills the coverage counts that the loop below
    // inspects.
    const std::vector<uint8_t> image = setKnownMainValues();
    // The table above covers every byte of the format exactly once.
    for (size_t i = 0; i < image.size(); ++i) ASSERT_EQ(coverage[i], 1) << "offset " << i;

    ASSERT_TRUE(uiRms::writeRMS());
    const auto bytes = fileBytes(mainPath());
    // Must stop the test when there is no file, since the optional is dereferenced on the next
    // line.
    ASSERT_TRUE(bytes);
    expectBytesEqual(image, *bytes);
}

// Uses hand-written bytes instead of putInt, so a mistake in the byte order shared by helper and
// writer could not hide here.
TEST_F(PlayerDataFixture, IntsAreLittleEndianTwosComplementEvenWhenUnaligned) {
    uiData::HpNum = 3;
    uiData::curCoin = 0x12345678;  // offset 67: not 4-byte aligned
    uiData::onLineSecond = -2;     // offset 87
    uiData::isBoxOpen = true;
    uiData::isBoxOpenInGame = false;
    ASSERT_TRUE(uiRms::writeRMS());
    const std::vector<uint8_t> f = *fileBytes(mainPath());
    ASSERT_EQ(f.size(), 3697u);
    // Iterators in braces select the vector's range constructor, because they cannot convert to
    // uint8_t. The result is the four bytes 28 to 31, the end being exclusive.
    EXPECT_EQ((std::vector<uint8_t>{f.begin() + 28, f.begin() + 32}), (std::vector<uint8_t>{3, 0, 0, 0}));
    EXPECT_EQ((std::vector<uint8_t>{f.begin() + 67, f.begin() + 71}),
              (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ((std::vector<uint8_t>{f.begin() + 87, f.begin() + 91}),
              (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(f[40], 1);
    EXPECT_EQ(f[41], 0);
    // curBtToolNum right after the two bools: five times -1.
    for (int i = 42; i < 62; ++i) EXPECT_EQ(f[static_cast<size_t>(i)], 0xFF) << i;
}

TEST_F(PlayerDataFixture, SecondFileHoldsThreeIntsPerLevelThenReservedZeros) {
    setKnownV2Values();
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    std::vector<uint8_t> image(uiRms::RMS_V2_SIZE, 0);
    // Level i occupies the 12 bytes from 12 * i, so 1000 levels fill offsets 0 to 11999. What
    // follows keeps the zeros the image was created with, which the comparison then demands of the
    // file.
    for (int i = 0; i < 1000; ++i) {
        putInt(image, 12 * i, uiData::mapV2Info[i]);
        putInt(image, 12 * i + 4, uiData::mapV2Star[i]);
        putInt(image, 12 * i + 8, uiData::mapV2OpenAni[i]);
    }
    expectBytesEqual(image, *fileBytes(v2Path()));
}

// Values go to disk, the statics are reset so that nothing can survive in memory, and the reads
// must bring them back. A second write then has to reproduce the same bytes.
TEST_F(PlayerDataFixture, BothFilesReadBackToTheSameValues) {
    const std::vector<uint8_t> image = setKnownMainValues();
    setKnownV2Values();
    ASSERT_TRUE(uiRms::writeRMS());
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    // No expected image is built for the second file here, so its first version is kept for the
    // comparison at the end.
    const auto firstV2 = fileBytes(v2Path());

    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    ASSERT_TRUE(uiRms::readVersion2RMS());

    // Restarts the numbering and walks the tables in the order setKnownMainValues used; any other
    // order would compare fields with their neighbours' values.
    uint32_t n = 0;
    for (const IntSpan& span : mainIntSpans()) {
        for (int k = 0; k < span.count; ++k) EXPECT_EQ(span.first[k], knownValue(n++)) << span.offset;
    }
    for (int j = 0; j < 300; ++j) {
        EXPECT_EQ(uiData::maoDifLockInfo[j], knownValue(n++));
        EXPECT_EQ(uiData::mapDifRateInfo[j], knownValue(n++));
    }
    EXPECT_EQ(uiData::onLineSecond.load(), knownValue(n++));
    for (const BoolAt& b : mainBools()) EXPECT_EQ(*b.flag, b.value) << b.offset;
    for (uint32_t i = 0; i < 1000; ++i) {
        ASSERT_EQ(uiData::mapV2Info[i], knownValue(3 * i));
        ASSERT_EQ(uiData::mapV2Star[i], knownValue(3 * i + 1));
        ASSERT_EQ(uiData::mapV2OpenAni[i], knownValue(3 * i + 2));
    }

    // Writing what was read gives the same files again.
    ASSERT_TRUE(uiRms::writeRMS());
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    expectBytesEqual(image, *fileBytes(mainPath()));
    EXPECT_EQ(firstV2, fileBytes(v2Path()));
}

// With an empty folder both reads find no file, and the statics must keep what resetStaticData
// gave them.
TEST_F(PlayerDataFixture, FirstStartKeepsFreshValuesAndFirstWriteCreatesTheFile) {
    engine::LogCapture log;
    uiData::loadPlayerData();
    // One line for each of the two missing files. std::count compares whole lines, so a line
    // carrying a path or a reason after these words would not be counted.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "file isNULL"), 2);
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
    EXPECT_EQ(uiData::curCoin, 1000);
    EXPECT_EQ(uiData::curZuan, 100);
    EXPECT_TRUE(uiData::checkMap(0));
    EXPECT_EQ(uiData::getMapStar(0), 0);
    EXPECT_FALSE(uiData::checkMap(1));
    EXPECT_FALSE(uiData::checkMapV2AniLock(0));
    // Level 0 is open from the start, so it is the last open level on fresh data.
    EXPECT_EQ(uiData::getLastOpenMapID(), 0);
    for (int n : uiData::curBtToolNum) EXPECT_EQ(n, -1);
    EXPECT_EQ(uiData::equipBoxInfo[2], -2);
    EXPECT_EQ(uiData::skillLockInfo[3], 1);
    EXPECT_EQ(uiData::maoDifLockInfo[3 * 7 + 1], 1);
    EXPECT_EQ(uiData::maoDifLockInfo[3 * 7 + 2], 0);

    ASSERT_TRUE(uiRms::writeRMS());
    EXPECT_EQ(std::filesystem::file_size(mainPath()), 3697u);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

// The 28 bytes hold exactly teachIndex and the six scoreTop ints, so the cut falls on a field
// boundary.
TEST_F(PlayerDataFixture, MainFileCutAfterByte28ReadsZeroPastItsEnd) {
    std::vector<uint8_t> bytes(28, 0);
    putInt(bytes, 0, 7);
    for (int k = 0; k < 6; ++k) putInt(bytes, 4 + 4 * k, 100 + k);
    writeFileBytes(mainPath(), bytes);

    // A short file is no error: the read succeeds and the fields beyond the end are set to zero.
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::teachIndex, 7);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(uiData::scoreTop[k], 100 + k);
    // Zero and not the fresh 5, which shows that the read overwrites missing fields instead of
    // leaving the values from SetUp in place. The same goes for curCoin (fresh 1000) and
    // curBtToolNum (fresh -1).
    EXPECT_EQ(uiData::HpNum, 0);
    EXPECT_EQ(uiData::onLineSecond.load(), 0);
    EXPECT_EQ(uiData::curCoin, 0);
    EXPECT_FALSE(uiData::isBoxOpen);
    EXPECT_EQ(uiData::curBtToolNum[0], 0);
    EXPECT_EQ(uiData::mapInfo[0], 0);
    EXPECT_EQ(uiData::equipBoxInfo[2], 0);
}

TEST_F(PlayerDataFixture, AnIntCutInTheMiddleReadsAsZero) {
    std::vector<uint8_t> bytes(30, 0);
    putInt(bytes, 0, 7);
    // Byte 28 is the low byte of HpNum. A reader that kept the partial int would answer 4, while
    // the rule is that an incomplete int counts as 0.
    bytes[28] = 4;  // half of HpNum
    bytes[29] = 0;
    writeFileBytes(mainPath(), bytes);
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::teachIndex, 7);
    EXPECT_EQ(uiData::HpNum, 0);
    EXPECT_EQ(uiData::innerPosX, 0);
}

TEST_F(PlayerDataFixture, LongerFileHasItsTailIgnoredAndOddBoolBytesCountAsTrue) {
    std::vector<uint8_t> image = setKnownMainValues();
    // The writer stores 1 for true, but the reader has to accept any byte other than 0.
    image[40] = 7;  // isBoxOpen stored as 7
    image[41] = 0;
    // Grows the file from 3697 to 3747 bytes. The filler differs from zero so that reading too far
    // would be noticeable.
    image.resize(image.size() + 50, 0xAB);
    writeFileBytes(mainPath(), image);
    // Saved before the reset wipes it. This is the last int of the format, at offset 3693, right
    // before the added tail.
    const int lastValue = uiData::equipBoxInfo[2];
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_TRUE(uiData::isBoxOpen);
    EXPECT_FALSE(uiData::isBoxOpenInGame);
    EXPECT_EQ(uiData::equipBoxInfo[2], lastValue);
}

TEST_F(PlayerDataFixture, ReservedIntsOfTheSecondFileAreSkipped) {
    setKnownV2Values();
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    std::vector<uint8_t> bytes = *fileBytes(v2Path());
    // Fills the reserved area after the 1000 levels with non-zero bytes. The read must leave them
    // out, and the next write must put zeros there again, not carry them along.
    for (size_t i = 12000; i < bytes.size(); ++i) bytes[i] = 0x5A;
    // Level 3 starts at offset 36, and its first int is the one checkMap looks at.
    putInt(bytes, 12 * 3, 5);  // level index 3 marked open with 5
    writeFileBytes(v2Path(), bytes);
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readVersion2RMS());
    EXPECT_EQ(uiData::mapV2OpenAni[999], knownValue(3 * 999 + 2));
    EXPECT_TRUE(uiData::checkMap(3));
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    const std::vector<uint8_t> rewritten = *fileBytes(v2Path());
    for (size_t i = 12000; i < rewritten.size(); ++i) ASSERT_EQ(rewritten[i], 0) << i;
}

// Plays a start with a main file and no second file, where loadPlayerData copies the open levels
// of the old tables into the new ones, and then a later start with both files present.
TEST_F(PlayerDataFixture, FirstVersionProgressIsCarriedOverOnce) {
    // A first-version player: only the main file, levels 0 to 4 open with stars.
    uiData::resetStaticData();
    // Stars for levels 0 to 4 come out as 1, 2, 3, 1, 2, so neighbouring levels differ and a copy
    // shifted by one would be seen.
    for (int i = 0; i < 5; ++i) {
        uiData::mapInfo[i] = 1;
        uiData::mapStar[i] = 1 + i % 3;
    }
    uiData::mapInfo[7] = 2;  // any value above 0 is open and carried as it is
    uiData::mapStar[7] = 3;
    ASSERT_TRUE(uiRms::writeRMS());
    uiData::resetStaticData();

    uiData::loadPlayerData();
    for (int i = 1; i < 5; ++i) {
        EXPECT_TRUE(uiData::checkMap(i)) << i;
        EXPECT_EQ(uiData::getMapStar(i), 1 + i % 3) << i;
        EXPECT_FALSE(uiData::checkMapV2AniLock(i)) << i;
    }
    // Level 0 was already open in the second table: its old stars stay behind.
    EXPECT_EQ(uiData::getMapStar(0), 0);
    // Checked on the raw table because checkMap would answer true for 1 as well and hide a value
    // that was normalised on the way.
    EXPECT_EQ(uiData::mapV2Info[7], 2);
    EXPECT_EQ(uiData::getMapStar(7), 3);
    EXPECT_FALSE(uiData::checkMap(5));
    // The answer is the highest open level, not the end of an unbroken run: 5 and 6 are closed,
    // yet 7 is found.
    EXPECT_EQ(uiData::getLastOpenMapID(), 7);
    // Nothing is written back by the carry-over.
    EXPECT_FALSE(fileBytes(v2Path()));

    // Once the second file exists, its own values win over the first version's.
    uiData::setMapStar(3, 0);
    // The main file still says 1 star for level 3 (1 + 3 % 3), while the second file now says 0.
    // After the next start 0 must remain, otherwise the carry-over would have run again.
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    uiData::resetStaticData();
    uiData::loadPlayerData();
    EXPECT_EQ(uiData::getMapStar(3), 0);
    EXPECT_EQ(uiData::getMapStar(4), 2);
}

// The level tables have MAP_V2_LEVELS entries, so 1000 is the first index past the end and 999 the
// last good one. Calls that change something do nothing outside the range, and queries answer
// false or 0.
TEST_F(PlayerDataFixture, LevelTableAccessorsIgnoreIndexesOutsideTheTables) {
    engine::LogCapture log;
    uiData::openMap(1000);
    uiData::openMap(-1);
    uiData::setMapStar(1000, 3);
    uiData::unLockMapV2Ani(-5);
    EXPECT_FALSE(uiData::checkMap(1000));
    EXPECT_FALSE(uiData::checkMap(-1));
    EXPECT_EQ(uiData::getMapStar(1000), 0);
    EXPECT_FALSE(uiData::checkMapV2AniLock(1000));
    // The eight out-of-range calls above leave four lines between them, so not all of them log;
    // adding or removing a message in the accessors changes this count.
    EXPECT_EQ(log.lines().size(), 4u);

    // Opening a level also sets its animation lock, which unLockMapV2Ani clears without closing
    // the level.
    uiData::openMap(199);
    EXPECT_EQ(uiData::getLastOpenMapID(), 199);
    EXPECT_TRUE(uiData::checkMapV2AniLock(199));
    uiData::unLockMapV2Ani(199);
    EXPECT_FALSE(uiData::checkMapV2AniLock(199));
    uiData::mapV2Info[0] = 0;
    uiData::mapV2Info[199] = 0;
    // With no level open at all the answer is 0, the same as when only level 0 is open. A caller
    // cannot tell the two apart by this value.
    EXPECT_EQ(uiData::getLastOpenMapID(), 0);
}

// --- failing writes ----------------------------------------------------------

struct WriteFault {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* name;
    // Changes a copy of the system's file calls. The test installs that copy afterwards, so calls
    // the fault does not replace keep working for real.
    std::function<void(RecordFileOps&)> inject;
    bool expectNullLog;  // the store could not even be opened
};

class SaveFileWriteFault : public PlayerDataFixture, public ::testing::WithParamInterface<WriteFault> {};

// Runs one save under each fault. Whatever step fails, writeRMS must report it, the earlier file
// must keep its bytes, and no temporary file may remain.
TEST_P(SaveFileWriteFault, LeavesTheOldFileAsItWas) {
    uiData::HpNum = 4;
    ASSERT_TRUE(uiRms::writeRMS());
    const auto before = fileBytes(mainPath());
    ASSERT_TRUE(before);

    RecordFileOps ops = RecordStore::systemFileOps();
    GetParam().inject(ops);
    RecordStore::setFileOps(ops);
    // Differs from the 4 already on disk, so a save that got through in spite of the fault would
    // show up in the bytes and in the value read back.
    uiData::HpNum = 1;
    // Created after the good save, so the lines counted below come from the failing one.
    engine::LogCapture log;
    EXPECT_FALSE(uiRms::writeRMS());
    RecordStore::setFileOps(RecordStore::systemFileOps());

    if (GetParam().expectNullLog) {
        // The line names the file and the reason, not only "file isNULL".
        EXPECT_TRUE(log.contains("file isNULL: cannot create a temporary file beside " + mainPath() + ": " +
                                 std::strerror(EACCES)))
            << (log.lines().empty() ? "" : log.lines().back());
    } else {
        int errors = 0;
        // rfind with position 0 tests for a prefix, and the comparison adds 1 for each line that
        // starts with it. Exactly one is wanted, so a single failed save must not log at several
        // levels.
        for (const auto& line : log.lines()) errors += line.rfind("write error!", 0) == 0;
        EXPECT_EQ(errors, 1);
    }
    EXPECT_EQ(fileBytes(mainPath()), before);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    // The reset puts HpNum back to its fresh 5, so the 4 expected below can come only from the old
    // file.
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::HpNum, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFileWriteFault,
    ::testing::Values(WriteFault{"OpenFails",
                                 [](RecordFileOps& ops) {
                                     // errno has to be set before returning -1, because the log
                                     // line asserted in the test contains the text for EACCES.
                                     ops.open = [](const std::string&, bool) {
                                         errno = EACCES;
                                         return -1;
                                     };
                                 },
                                 true},
                      WriteFault{"ShortWriteThenDiskFull",
                                 [](RecordFileOps& ops) {
                                     // A std::function may be copied, and here the whole
                                     // RecordFileOps is copied as well. The shared counter lets
                                     // all copies count the same calls and lives on after inject
                                     // returns.
                                     auto calls = std::make_shared<int>(0);
                                     ops.write = [calls](int fd, const void* data, size_t size) -> ssize_t {
                                         // The first call really writes half, which is 1848 bytes
                                         // when offered all 3697, so the failure strikes with a
                                         // partly filled temporary file on disk.
                                         if ((*calls)++ == 0) return ::write(fd, data, size / 2);
                                         errno = ENOSPC;
                                         return -1;
                                     };
                                 },
                                 false},
                      WriteFault{"WriteReturnsZero",
                                 [](RecordFileOps& ops) {
                                     // A write that returns 0 makes no progress and sets no errno.
                                     // The store has to count it as a failure, since simply trying
                                     // again would loop without end.
                                     ops.write = [](int, const void*, size_t) -> ssize_t { return 0; };
                                 },
                                 false},
                      WriteFault{"FsyncFails",
                                 [](RecordFileOps& ops) {
                                     // By this time the bytes have been written, but they are not
                                     // known to be on the disk. The save must fail before the
                                     // rename, so the old file is not replaced by data that may be
                                     // lost.
                                     ops.fsync = [](int) {
                                         errno = EIO;
                                         return -1;
                                     };
                                 },
                                 false},
                      WriteFault{"RenameFails",
                                 [](RecordFileOps& ops) {
                                     // Fails the last step, when the temporary file is complete;
                                     // it must still be removed and the save reported as failed.
                                     ops.rename = [](const std::string&, const std::string&) {
                                         errno = EXDEV;
                                         return -1;
                                     };
                                 },
                                 false}),
    [](const ::testing::TestParamInfo<WriteFault>& test) { return std::string(test.param.name); });

TEST_F(PlayerDataFixture, WritesThatComeInPiecesStillGiveTheWholeFile) {
    RecordFileOps ops = RecordStore::systemFileOps();
    // Accepts at most 100 bytes a call, as a real write may. The store must continue from where
    // the last piece ended: 3697 bytes offered whole need 36 calls of 100 and one of 97.
    ops.write = [](int fd, const void* data, size_t size) {
        return ::write(fd, data, size < 100 ? size : 100);
    };
    int syncs = 0;
    ops.fsync = [&syncs](int fd) {
        ++syncs;
        return ::fsync(fd);
    };
    RecordStore::setFileOps(ops);
    const std::vector<uint8_t> image = setKnownMainValues();
    EXPECT_TRUE(uiRms::writeRMS());
    RecordStore::setFileOps(RecordStore::systemFileOps());
    // One sync for the finished file, not one for each piece.
    EXPECT_EQ(syncs, 1);
    expectBytesEqual(image, *fileBytes(mainPath()));
}

// Bytes reach the save file through close(). A store destroyed without it must discard its
// temporary file, so an abandoned save cannot replace a good one.
TEST_F(PlayerDataFixture, AStoreDroppedWithoutClosingLeavesNoTrace) {
    uiData::HpNum = 2;
    ASSERT_TRUE(uiRms::writeRMS());
    const auto before = fileBytes(mainPath());
    {
        auto store = RecordStore::openRecordStore(uiRms::RMS_NAME, RMS_WRITE);
        ASSERT_TRUE(store);
        uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Ends the scope with data written but close() not called, and the store is destroyed
        // right after.
        store->writeBytes(junk, sizeof junk);
    }
    EXPECT_EQ(fileBytes(mainPath()), before);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

// --- a failed write is made good later ----------------------------------------

/// The win screen's saves (stars and the next level), with the second file's
/// rename failing once; then the moment that makes the win good.
struct LaterMoment {
    const char* name;
    // Run while the second file is still owed. It must cause that file to be written, either as a
    // side effect of another save or by an explicit writePending().
    std::function<void()> moment;
};

class SaveFileRetry : public PlayerDataFixture, public ::testing::WithParamInterface<LaterMoment> {};

TEST_P(SaveFileRetry, TheWinReachesTheDiskAfterOneTransientFailure) {
    // Puts an older result, 2 stars, on disk first. Were the retry missing, the later start would
    // find 2 stars and level 1 closed.
    uiData::setMapStar(0, 2);
    ASSERT_TRUE(uiRms::writeRMS());
    ASSERT_TRUE(uiRms::writeVersion2RMS());

    RecordFileOps ops = RecordStore::systemFileOps();
    auto failures = std::make_shared<int>(1);
    ops.rename = [failures](const std::string& from, const std::string& to) {
        // The path is tested first, so renames of the main file do not use up the failure. The
        // counter goes from 1 to 0 on the failing rename, and from then on the comparison is false
        // and renames go through.
        if (to.find("_v2_db") != std::string::npos && (*failures)-- > 0) {
            errno = EIO;
            return -1;
        }
        return ::rename(from.c_str(), to.c_str());
    };
    RecordStore::setFileOps(ops);
    uiData::setMapStar(0, 3);
    uiData::openMap(1);
    // The main file is saved before the second one fails. In the other order this save would
    // already make the failure good, and nothing would be pending below.
    EXPECT_TRUE(uiRms::writeRMS());
    EXPECT_FALSE(uiRms::writeVersion2RMS());
    EXPECT_TRUE(uiRms::version2FilePending());
    EXPECT_FALSE(uiRms::mainFilePending());

    GetParam().moment();
    EXPECT_FALSE(uiRms::version2FilePending());
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    // Memory already holds the win, so it is wiped and loaded again to prove that the values come
    // from the disk.
    uiData::resetStaticData();
    uiData::loadPlayerData();
    EXPECT_EQ(uiData::getMapStar(0), 3);
    EXPECT_TRUE(uiData::checkMap(1));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SaveFileRetry,
    ::testing::Values(LaterMoment{"TheNextSaveOfTheOtherFile", [] { uiRms::writeRMS(); }},
                      LaterMoment{"TheGamesExit", [] { EXPECT_TRUE(uiRms::writePending()); }}),
    [](const ::testing::TestParamInfo<LaterMoment>& test) { return std::string(test.param.name); });

// Here the fault stays. A retry that fails must not clear the pending mark, or the progress in
// memory would no longer be owed to the disk.
TEST_F(PlayerDataFixture, AWriteThatKeepsFailingStaysOwedAndTheOldFileStays) {
    uiData::setMapStar(0, 1);
    ASSERT_TRUE(uiRms::writeVersion2RMS());
    const auto before = fileBytes(v2Path());
    RecordFileOps ops = RecordStore::systemFileOps();
    ops.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    RecordStore::setFileOps(ops);
    uiData::setMapStar(0, 3);
    EXPECT_FALSE(uiRms::writeVersion2RMS());
    // At this point the second file alone is owed. The retry fails in the same way and has to say
    // so by returning false.
    EXPECT_FALSE(uiRms::writePending());
    // Fails on its own account too, so from here on both files are pending, each with its own
    // mark.
    EXPECT_FALSE(uiRms::writeRMS());
    EXPECT_TRUE(uiRms::version2FilePending());
    EXPECT_TRUE(uiRms::mainFilePending());
    EXPECT_EQ(fileBytes(v2Path()), before);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

// --- one game to a folder -----------------------------------------------------

/// The lock another game on the same folder holds: its own open of the lock file.
class OtherGame {
public:
    explicit OtherGame(const std::string& folder) {
        // An flock belongs to the open file description, not to the process. This separate open
        // therefore competes with the game's lock even though both live in one test process.
        fd_ = ::open((folder + RecordStore::LOCK_FILE).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes a taken lock fail at once; without it the constructor would wait for a
        // holder in the same thread and hang the test.
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor releases the lock, as no duplicate of it exists. The object's
    // lifetime is thus the time the other game is running.
    ~OtherGame() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// The folder is locked by another game before this process loads or saves there. Reading must
// still work, while both saves must be refused so that the first game's files stay as they are.
TEST_F(PlayerDataFixture, ASecondGameOnTheFolderPlaysWithoutOverwritingTheFirstsProgress) {
    OtherGame first(dir_.path());
    ASSERT_TRUE(first.locked());
    // The first game's progress: three levels open.
    for (int level : {0, 1, 2}) uiData::openMap(level);
    {
        // Written by the first game, which this process is not: made elsewhere and put in place.
        test::TempDir elsewhere;
        // Saving straight into dir_ would be refused because of the lock held above, so the files
        // are written in a second folder and copied over.
        engine::Files::instance().setWritablePath(elsewhere.path());
        ASSERT_TRUE(uiRms::writeRMS());
        ASSERT_TRUE(uiRms::writeVersion2RMS());
        std::filesystem::copy_file(elsewhere.path() + "engine_ui_rms_db", mainPath());
        std::filesystem::copy_file(elsewhere.path() + "engine_ui_rms_v2_db", v2Path());
        // Has to happen before the block ends, since elsewhere is a local folder object and the
        // writable path must not go on pointing to it.
        engine::Files::instance().setWritablePath(dir_.path());
    }
    const auto firsts = fileBytes(v2Path());

    // The second game started from an older state: two levels open.
    engine::LogCapture log;
    uiData::resetStaticData();
    uiData::loadPlayerData();
    EXPECT_TRUE(uiData::checkMap(2));  // it reads what is there
    // Makes this game's state older than the file, so a save that slipped through would change the
    // bytes compared below.
    uiData::mapV2Info[2] = 0;
    EXPECT_FALSE(uiRms::writeVersion2RMS());
    EXPECT_FALSE(uiRms::writeRMS());
    EXPECT_EQ(fileBytes(v2Path()), firsts);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    int lines = 0;
    // Adds 1 for each line with these words. Two saves were refused, and the message must still
    // appear once.
    for (const std::string& line : log.lines()) lines += line.find("another game") != std::string::npos;
    EXPECT_EQ(lines, 1) << "said once, however often the game saves";
    EXPECT_TRUE(log.contains(dir_.path()));
}

TEST_F(PlayerDataFixture, TheFirstGameTakesTheLockAndClearsTemporaryFilesLeftByACrash) {
    writeFileBytes(mainPath() + ".tmp-k3x9q2", {1, 2, 3});
    writeFileBytes(mainPath() + ".tmp", {4});
    // Has a matching ending but does not begin with a save file's name. The cleanup must leave it,
    // as it may belong to something else.
    writeFileBytes(dir_.path() + "notes.tmp-k3x9q2", {5});
    uiData::loadPlayerData();
    EXPECT_EQ(strayFiles(), std::vector<std::string>{"notes.tmp-k3x9q2"});
    // The save succeeds because loadPlayerData obtained the lock for this process.
    EXPECT_TRUE(uiRms::writeRMS());
    // Held for the game's life: a later game finds it taken.
    EXPECT_FALSE(OtherGame(dir_.path()).locked());
}

TEST_F(PlayerDataFixture, TwoWritersOfOneStoreNeverShareATemporaryFile) {
    // Two games on one folder were once both writing "<file>.tmp": the second
    // truncated the first's finished bytes before its rename.
    auto first = RecordStore::openRecordStore(uiRms::RMS_NAME, RMS_WRITE);
    // Both stores are open at the same time for the same record, the state in which a fixed
    // temporary name would make them write into one file.
    auto second = RecordStore::openRecordStore(uiRms::RMS_NAME, RMS_WRITE);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->temporaryPath(), second->temporaryPath());
    // Each writer uses its own fill byte, so a mixture of the two would be visible in the final
    // file.
    const std::vector<uint8_t> a(uiRms::RMS_SIZE, 0xA1), b(uiRms::RMS_SIZE, 0xB2);
    first->writeBytes(a.data(), a.size());
    second->writeBytes(b.data(), b.size());
    // The second closes first, then the first. Each close puts a complete file in place, so the
    // later one wins and the result must be all 0xA1.
    ASSERT_TRUE(second->close());
    ASSERT_TRUE(first->close());
    EXPECT_EQ(fileBytes(mainPath()), a);
    // The struct keyword is needed because stat is also the name of the function called below.
    struct stat info {};
    ASSERT_EQ(::stat(mainPath().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits, leaving read and write for the
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the saves are the user's alone";
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

TEST_F(PlayerDataFixture, ATemporaryFileNameAlreadyTakenIsNeverOpenedOrFollowed) {
    // Whatever is found at a temporary file's name (a link planted there, another
    // writer's file) is left alone and another name is taken.
    std::vector<std::string> asked;
    RecordFileOps ops = RecordStore::systemFileOps();
    ops.open = [&asked](const std::string& path, bool forWriting) {
        if (forWriting) {
            asked.push_back(path);
            // Plants the link at the exact name the store has just chosen, right before the real
            // open. That open must fail because the name exists; if it followed the link, the save
            // would go to /dev/null.
            if (asked.size() == 1) ::symlink("/dev/null", path.c_str());
        }
        return RecordStore::systemFileOps().open(path, forWriting);
    };
    RecordStore::setFileOps(ops);
    ASSERT_TRUE(uiRms::writeRMS());
    // The taken name and the one that worked: a single collision costs one further attempt and
    // does not fail the save.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0], asked[1]);
    EXPECT_EQ(std::filesystem::file_size(mainPath()), 3697u);
    // The link is still there, so the store removed neither it nor anything else it had not
    // created itself.
    EXPECT_TRUE(std::filesystem::is_symlink(asked[0]));
}

// --- files that are there but cannot be read ---------------------------------

namespace fs = std::filesystem;

struct ReadFault {
    // Used as the test's name, so letters and digits without spaces.
    const char* name;
    /// Puts the fault in place of (or over) the good main file at `path`.
    std::function<void(const std::string& path)> inject;
    /// Words the one log line must hold besides the path.
    const char* reason;
};

class SaveFileReadFault : public PlayerDataFixture, public ::testing::WithParamInterface<ReadFault> {};

// Separates a file that exists but cannot be read from one that is missing. A missing file may be
// created by the next save, while an unreadable one may still hold progress and must not be
// replaced during this session.
TEST_P(SaveFileReadFault, KeepsTheFileAndPlaysOnFreshValues) {
    uiData::HpNum = 2;
    uiData::curCoin = 777;
    ASSERT_TRUE(uiRms::writeRMS());
    const auto good = fileBytes(mainPath());
    // Some faults replace the file itself, others leave it alone and install failing file calls.
    GetParam().inject(mainPath());
    // symlink_status does not follow links, so the link to a device is seen as a link. Opening the
    // path instead could block on the fifo.
    const fs::file_type kindBefore = fs::symlink_status(mainPath()).type();

    engine::LogCapture log;
    uiData::resetStaticData();
    uiData::loadPlayerData();
    EXPECT_EQ(uiData::HpNum, 5);  // fresh values for the session
    EXPECT_EQ(uiData::curCoin, 1000);
    // This state is what makes the saves below refuse to touch the file.
    EXPECT_EQ(uiRms::mainFileState(), uiRms::FileState::Unreadable);
    EXPECT_EQ(uiRms::version2FileState(), uiRms::FileState::Missing);
    EXPECT_FALSE(log.contains("file isOK"));

    // No later save replaces it, however often the game saves.
    uiData::HpNum = 4;
    EXPECT_FALSE(uiRms::writeRMS());
    EXPECT_FALSE(uiRms::writeRMS());
    EXPECT_TRUE(uiRms::writeVersion2RMS());  // the other file was only missing
    int lines = 0;
    for (const std::string& line : log.lines()) {
        // Skips lines about other files and the plain report of the store's path. The second
        // file's lines do not match either, because its name has v2 before the ending.
        if (line.find(mainPath()) == std::string::npos || line.rfind("record store path", 0) == 0) continue;
        ++lines;
        EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1) << "said once, with the path and the error";
    EXPECT_EQ(fs::symlink_status(mainPath()).type(), kindBefore);
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});

    // Once the fault is gone, the next start finds the old progress.
    RecordStore::setFileOps(RecordStore::systemFileOps());
    // Faults made through file calls leave a regular file, which must have survived untouched.
    // Where the test itself replaced the file, it puts the saved bytes back first.
    if (kindBefore != fs::file_type::regular) {
        fs::remove_all(mainPath());
        writeFileBytes(mainPath(), *good);
    }
    EXPECT_EQ(fileBytes(mainPath()), good);
    uiData::resetStaticData();
    uiData::loadPlayerData();
    EXPECT_EQ(uiData::HpNum, 2);
    EXPECT_EQ(uiData::curCoin, 777);
    EXPECT_EQ(uiRms::mainFileState(), uiRms::FileState::Read);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFileReadFault,
    ::testing::Values(ReadFault{"ReadFailsWithAnIoError",
                                [](const std::string&) {
                                    RecordFileOps ops = RecordStore::systemFileOps();
                                    auto calls = std::make_shared<int>(0);
                                    ops.read = [calls](int fd, void* buffer, size_t size) -> ssize_t {
                                        // Delivers up to 10 real bytes before failing, enough for
                                        // teachIndex and a part of scoreTop. The store must
                                        // discard them: a read error is not the end of a short
                                        // file, whose missing fields would become zero.
                                        if ((*calls)++ == 0) return ::read(fd, buffer, size < 10 ? size : 10);
                                        errno = EIO;
                                        return -1;
                                    };
                                    // The hook receives just the path, so this fault installs its
                                    // calls itself. The test puts the system's calls back before
                                    // its second start.
                                    RecordStore::setFileOps(ops);
                                },
                                "Input/output error"},
                      ReadFault{"OpenIsRefused",
                                [](const std::string&) {
                                    // As root a file's mode does not stop a read, so the refusal is injected.
                                    RecordFileOps ops = RecordStore::systemFileOps();
                                    ops.open = [](const std::string& path, bool forWriting) {
                                        // Refuses reading of the main file alone. The 17
                                        // characters include the leading slash, so the whole file
                                        // name has to match; the second file and opens for writing
                                        // pass through to the system.
                                        if (!forWriting && path.size() > 17 &&
                                            path.compare(path.size() - 17, 17, "/engine_ui_rms_db") == 0) {
                                            errno = EACCES;
                                            return -1;
                                        }
                                        return RecordStore::systemFileOps().open(path, forWriting);
                                    };
                                    RecordStore::setFileOps(ops);
                                },
                                "Permission denied"},
                      ReadFault{"AFolderInItsPlace",
                                [](const std::string& path) {
                                    fs::remove(path);
                                    fs::create_directory(path);
                                },
                                "not a regular file"},
                      ReadFault{"AFifoInItsPlace",
                                [](const std::string& path) {
                                    fs::remove(path);
                                    // Opening a fifo for reading normally blocks until a writer
                                    // appears, so a store that did not take care of this would
                                    // hang the game at its start.
                                    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
                                },
                                "not a regular file"},
                      ReadFault{"ALinkToTheZeroDevice",
                                [](const std::string& path) {
                                    fs::remove(path);
                                    // The target never reports an end, so reading until the end of
                                    // the file would not finish. The type has to be judged on what
                                    // the link leads to.
                                    fs::create_symlink("/dev/zero", path);
                                },
                                "not a regular file"}),
    [](const ::testing::TestParamInfo<ReadFault>& test) { return std::string(test.param.name); });

TEST_F(PlayerDataFixture, AHugeSaveFileIsReadOnlyUpToTheCap) {
    std::vector<uint8_t> image = setKnownMainValues();
    const int lastValue = uiData::equipBoxInfo[2];
    // Four times the cap, with the valid image in front, so the fields can be read although most
    // of the file is not.
    image.resize(RecordStore::MAX_READ_BYTES * 4, 0xAB);
    writeFileBytes(mainPath(), image);
    size_t asked = 0;
    RecordFileOps ops = RecordStore::systemFileOps();
    ops.read = [&asked](int fd, void* buffer, size_t size) {
        // Adds up what the store asks for, not what it gets, so the limit holds for its requests
        // too.
        asked += size;
        return ::read(fd, buffer, size);
    };
    RecordStore::setFileOps(ops);
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    // The last field ends at byte 3697, so getting it right shows that the cap leaves room for the
    // whole format.
    EXPECT_EQ(uiData::equipBoxInfo[2], lastValue);
    EXPECT_LE(asked, RecordStore::MAX_READ_BYTES);
}

}  // namespace
