// Lives: the start-up catch-up, the map's life tick, losing and gaining a
// life, the recorded exit time and the clock thread's countdown step.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "PlayerDataFixture.h"
#include "tools/uiLives.h"

namespace {

using test::PlayerDataFixture;

class LivesTest : public PlayerDataFixture {
protected:
    /// Leaves by the back key at the given time (UTC day 2024-05-10) with the
    /// given lives and countdown, as the main menu does.
    void exitAt(int hour, int minute, int second, int lives, int countdown) {
        uiData::HpNum = lives;
        uiData::onLineSecond = countdown;
        setNow(2024, 5, 10, hour, minute, second);
        uiLives::recordExitTime();
    }
    /// Starts the game again: fresh process values, the save files read, then
    /// the catch-up of the logo screen.
    void startAgain() {
        uiData::resetStaticData();
        uiData::loadPlayerData();
        uiLives::startUpCatchUp();
    }
};

TEST_F(LivesTest, RecordingTheExitStoresDayAndSecondsAndSaves) {
    exitAt(10, 0, 0, 2, 120);
    EXPECT_EQ(uiData::lastAllDays, uiTools::GetAbsDays({2024, 5, 10, 0, 0, 0}));
    EXPECT_EQ(uiData::lastSecs, 36000);
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::lastSecs, 36000);
    EXPECT_EQ(uiData::HpNum, 2);
    EXPECT_EQ(uiData::onLineSecond.load(), 120);
}

struct CatchUpCase {
    int hour, minute, second;
    int lives, countdown;
};

class SameDayCatchUp : public LivesTest, public ::testing::WithParamInterface<CatchUpCase> {};

// Exit at 10:00:00 with 2 lives and 120 seconds on the countdown.
TEST_P(SameDayCatchUp, GivesOneLifePerWholePeriod) {
    const CatchUpCase c = GetParam();
    exitAt(10, 0, 0, 2, 120);
    setNow(2024, 5, 10, c.hour, c.minute, c.second);
    startAgain();
    EXPECT_EQ(uiData::HpNum, c.lives);
    EXPECT_EQ(uiData::onLineSecond.load(), c.countdown);
}

INSTANTIATE_TEST_SUITE_P(Exit10h, SameDayCatchUp,
                         ::testing::Values(CatchUpCase{10, 0, 0, 2, 120},    // no time passed
                                           CatchUpCase{10, 1, 0, 2, 60},     // 60 s off the countdown
                                           CatchUpCase{10, 3, 0, 2, 0},      // run out, not below 0
                                           CatchUpCase{10, 4, 59, 2, 0},     // 299 s: still no life
                                           CatchUpCase{10, 5, 0, 3, 300},    // one period
                                           CatchUpCase{10, 20, 0, 5, 300},   // four periods, capped
                                           CatchUpCase{23, 59, 59, 5, 300},  // the rest of the day
                                           CatchUpCase{9, 0, 0, 2, 120},     // clock set back: nothing
                                           CatchUpCase{9, 59, 59, 2, 120}),
                         [](const ::testing::TestParamInfo<CatchUpCase>& test) {
                             char name[32];
                             std::snprintf(name, sizeof name, "back_at_%02d%02d%02d", test.param.hour,
                                           test.param.minute, test.param.second);
                             return std::string(name);
                         });

TEST_F(LivesTest, MoreThanFullLivesInASaveAreCappedWhateverTheTime) {
    struct Case {
        const char* what;
        int hour, minute, second;
    };
    const Case cases[] = {
        {"the same second", 10, 0, 0}, {"a second later", 10, 0, 1}, {"the clock set back", 9, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exitAt(10, 0, 0, 9, 120);
        setNow(2024, 5, 10, c.hour, c.minute, c.second);
        startAgain();
        EXPECT_EQ(uiData::HpNum, 5);
    }
}

TEST_F(LivesTest, ARunOutCountdownBecomesALifeOnTheMapsFirstFrame) {
    exitAt(10, 0, 0, 2, 120);
    setNow(2024, 5, 10, 10, 3, 0);
    startAgain();
    ASSERT_EQ(uiData::onLineSecond.load(), 0);
    std::filesystem::remove(mainPath());
    EXPECT_TRUE(uiLives::lifeTick());
    EXPECT_EQ(uiData::HpNum, 3);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
    EXPECT_TRUE(fileBytes(mainPath()));
    EXPECT_FALSE(uiLives::lifeTick());
}

TEST_F(LivesTest, TheRestOfAPeriodIsDroppedWithTheOldCountdown) {
    exitAt(10, 0, 0, 3, 10);
    setNow(2024, 5, 10, 10, 5, 10);  // 310 s later
    startAgain();
    EXPECT_EQ(uiData::HpNum, 4);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
}

TEST_F(LivesTest, ANewDayFillsLivesAndKeepsTheCountdown) {
    uiData::HpNum = 2;
    uiData::onLineSecond = 77;
    setNow(2024, 12, 31, 23, 59, 0);
    uiLives::recordExitTime();
    setNow(2025, 1, 1, 0, 1, 0);
    startAgain();
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_EQ(uiData::onLineSecond.load(), 77);
}

TEST_F(LivesTest, ARecordedDayAfterTodayChangesNothing) {
    // Recorded tomorrow at 08:00; now it is today 10:00 (the clock went back a day).
    exitAt(8, 0, 0, 1, 200);
    setNow(2024, 5, 9, 10, 0, 0);
    startAgain();
    EXPECT_EQ(uiData::HpNum, 1);
    EXPECT_EQ(uiData::onLineSecond.load(), 200);
}

TEST_F(LivesTest, NoRecordedExitMeansNoCatchUp) {
    uiData::HpNum = 1;
    uiData::onLineSecond = 50;
    ASSERT_TRUE(uiRms::writeRMS());  // saved by a failed level, never by the back key
    setNow(2030, 1, 1, 12, 0, 0);
    startAgain();
    EXPECT_EQ(uiData::lastAllDays, 0);
    EXPECT_EQ(uiData::HpNum, 1);
    EXPECT_EQ(uiData::onLineSecond.load(), 50);
}

TEST_F(LivesTest, DamagedSavedTimesDoNotOverflow) {
    uiData::lastAllDays = uiTools::GetAbsDays({2024, 5, 10, 0, 0, 0});
    uiData::lastSecs = INT_MIN;
    uiData::HpNum = INT_MAX - 1;
    setNow(2024, 5, 10, 12, 0, 0);
    uiLives::startUpCatchUp();
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
}

TEST_F(LivesTest, LosingALifeRestartsTheCountdownAndNeverGoesBelowZero) {
    uiData::HpNum = 1;
    uiData::onLineSecond = 40;
    uiLives::loseLife();
    EXPECT_EQ(uiData::HpNum, 0);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::HpNum, 0);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);

    uiData::onLineSecond = 12;
    uiLives::loseLife();
    EXPECT_EQ(uiData::HpNum, 0);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
}

TEST_F(LivesTest, TimeSpentOutsideTheMapGivesAtMostOneLife) {
    uiData::HpNum = 3;
    uiData::onLineSecond = 300;
    for (int s = 0; s < 20 * 60; ++s) uiLives::countDownOneSecond();
    EXPECT_EQ(uiData::onLineSecond.load(), 0);
    EXPECT_TRUE(uiLives::lifeTick());
    EXPECT_EQ(uiData::HpNum, 4);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
}

TEST_F(LivesTest, WithFullLivesTheTickRestartsTheCountdownAndSaves) {
    uiData::HpNum = 5;
    uiData::onLineSecond = 1;
    EXPECT_FALSE(uiLives::lifeTick());
    EXPECT_FALSE(fileBytes(mainPath()));
    uiLives::countDownOneSecond();
    EXPECT_TRUE(uiLives::lifeTick());
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_EQ(uiData::onLineSecond.load(), 300);
    EXPECT_TRUE(fileBytes(mainPath()));
}

TEST_F(LivesTest, TheRefillScreenAddsALifeUpToFullAndSaves) {
    uiData::HpNum = 4;
    uiData::onLineSecond = 123;
    uiLives::gainLife();
    EXPECT_EQ(uiData::HpNum, 5);
    EXPECT_EQ(uiData::onLineSecond.load(), 123);
    uiLives::gainLife();
    EXPECT_EQ(uiData::HpNum, 5);
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::HpNum, 5);
}

TEST(ClockStep, LowersByOneAndStopsAtZero) {
    const std::pair<int32_t, int32_t> cases[] = {
        {300, 299}, {2, 1}, {1, 0}, {0, 0}, {-5, 0}, {INT_MIN, 0}, {INT_MAX, INT_MAX - 1}};
    for (const auto& [before, after] : cases) {
        uiData::onLineSecond = before;
        uiLives::countDownOneSecond();
        EXPECT_EQ(uiData::onLineSecond.load(), after) << before;
    }
    uiData::onLineSecond = 300;
}

// The clock thread counts down while the UI thread restarts the countdown.
// Under ThreadSanitizer this shows the two sides share nothing but the atomic.
// Each restart must stick: after it the countdown can have dropped only by the
// ticks made since (plus the one in flight), never to a value the clock thread
// computed from what it read before the restart.
TEST(ClockStep, ARestartOnTheUiThreadIsNeverLostToATick) {
    uiData::onLineSecond = 300;
    std::atomic<bool> done{false};
    std::atomic<int64_t> ticks{0};
    std::thread clock([&] {
        while (!done.load()) {
            uiLives::countDownOneSecond();
            ticks.fetch_add(1);
        }
    });
    const auto waitForTicks = [&](int64_t target) {
        while (ticks.load() < target) std::this_thread::yield();
    };
    int lost = 0, outOfRange = 0;
    for (int i = 0; i < 2000; ++i) {
        const int64_t before = ticks.load();
        uiData::onLineSecond.store(300);
        // Let a tick that was under way finish, then look.
        waitForTicks(before + 2);
        const int32_t v = uiData::onLineSecond.load();
        const int64_t after = ticks.load();
        if (v < 0 || v > 300) ++outOfRange;
        if (v < 300 - (after - before) - 1) ++lost;
        // Run well down before the next restart, so a stale value would stand out.
        waitForTicks(before + 100);
    }
    done = true;
    clock.join();
    EXPECT_EQ(outOfRange, 0);
    EXPECT_EQ(lost, 0);
    // A restart between two ticks is counted down from 300.
    uiData::onLineSecond.store(300);
    uiLives::countDownOneSecond();
    EXPECT_EQ(uiData::onLineSecond.load(), 299);
    uiData::onLineSecond = 300;
}

}  // namespace
