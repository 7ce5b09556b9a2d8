// Lives: the start-up catch-up, the map's life tick, losing and gaining a
// life, the recorded exit time and the clock thread's countdown step.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "PlayerDataFixture.h"
#include "engine/core/Log.h"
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

// What happened between two starts, in order; the catch-up counts from the
// last save, whichever way the game ended, and a clock set back and restored
// gives no time twice and no second new day.
struct ClockEvent {
    enum Action { Back, Lose, Save, Start };
    int day;  // of May 2024
    int hour, minute;
    Action action;
};

struct ClockCase {
    const char* what;
    int lives, countdown;  // when the first step is taken
    std::vector<ClockEvent> steps;
    int livesAfter, countdownAfter;  // after the last start
};

TEST_F(LivesTest, TheCatchUpCountsOnlyFromTheLastSaveAndTheClockGoingBackGivesNothing) {
    using S = ClockEvent;
    const ClockCase cases[] = {
        {"five lives lost after the back key, the game ended by the system",
         5,
         300,
         {{10, 10, 0, S::Back},
          {10, 10, 30, S::Lose},
          {10, 10, 30, S::Lose},
          {10, 10, 30, S::Lose},
          {10, 10, 30, S::Lose},
          {10, 10, 30, S::Lose},
          {10, 10, 33, S::Start}},
         0,
         120},
        {"a win saved after the back key",
         2,
         300,
         {{10, 10, 0, S::Back}, {10, 10, 30, S::Save}, {10, 10, 33, S::Start}},
         2,
         120},
        {"no back key at all: from the last loss",
         3,
         300,
         {{10, 10, 0, S::Lose}, {10, 10, 11, S::Start}},
         4,
         300},
        {"the clock set back a day, back pressed, the clock restored",
         0,
         300,
         {{10, 10, 0, S::Lose}, {9, 10, 0, S::Start}, {9, 10, 1, S::Back}, {10, 10, 4, S::Start}},
         0,
         60},
        {"set back a day twice over",
         0,
         300,
         {{10, 10, 0, S::Lose},
          {9, 10, 0, S::Start},
          {9, 10, 1, S::Back},
          {10, 10, 4, S::Start},
          {9, 11, 0, S::Back},
          {10, 10, 5, S::Start}},
         0,
         0},
        {"the clock set back an hour, a life lost, the clock restored",
         3,
         300,
         {{10, 10, 0, S::Back}, {10, 9, 0, S::Start}, {10, 9, 1, S::Lose}, {10, 10, 3, S::Start}},
         2,
         120},
        {"set back a day, then a real new day comes",
         0,
         300,
         {{10, 10, 0, S::Lose}, {9, 10, 0, S::Start}, {9, 10, 1, S::Back}, {11, 0, 1, S::Start}},
         5,
         300},
        // The table of the same-day catch-up above, by its other end.
        {"back key, then 20 minutes", 2, 120, {{10, 10, 0, S::Back}, {10, 10, 20, S::Start}}, 5, 300},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.what);
        uiData::resetStaticData();
        std::filesystem::remove(mainPath());
        uiData::HpNum = c.lives;
        uiData::onLineSecond = c.countdown;
        for (const ClockEvent& step : c.steps) {
            setNow(2024, 5, step.day, step.hour, step.minute, 0);
            switch (step.action) {
                case S::Back:
                    uiLives::recordExitTime();
                    break;
                case S::Lose:
                    uiLives::loseLife();
                    break;
                case S::Save:
                    uiLives::saveMainFile();
                    break;
                case S::Start:
                    startAgain();
                    break;
            }
        }
        EXPECT_EQ(uiData::HpNum, c.livesAfter);
        EXPECT_EQ(uiData::onLineSecond.load(), c.countdownAfter);
    }
}

TEST_F(LivesTest, TimeCountedWhileTheClockIsSetBackIsNotCountedAgain) {
    exitAt(10, 0, 0, 3, 300);
    setNow(2024, 5, 10, 9, 0, 0);  // an hour behind
    startAgain();
    for (int s = 0; s < 30 * 60; ++s) {
        uiLives::countDownOneSecond();
        advanceSeconds(1);
    }
    uiLives::loseLife();  // at 10:30 in truth: the due life given, one taken
    ASSERT_EQ(uiData::HpNum, 3);
    setNow(2024, 5, 10, 10, 33, 0);  // the clock put right, the game started again
    startAgain();
    EXPECT_EQ(uiData::HpNum, 3);
    EXPECT_EQ(uiData::onLineSecond.load(), 120);
}

TEST_F(LivesTest, AMomentMoreThanAYearAheadIsForgottenWithOneLine) {
    exitAt(10, 0, 0, 1, 200);
    setNow(2023, 5, 9, 10, 0, 0);
    engine::LogCapture log;
    startAgain();
    EXPECT_TRUE(log.contains("more than a year ahead")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_EQ(uiData::HpNum, 1);
    EXPECT_EQ(uiData::onLineSecond.load(), 200);
    // The next save records the clock's moment, from which the next start counts.
    uiLives::saveMainFile();
    setNow(2023, 5, 9, 10, 5, 0);
    startAgain();
    EXPECT_EQ(uiData::HpNum, 2);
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

TEST_F(LivesTest, ALifeThatCameDueIsGivenBeforeALossTakesOne) {
    struct Case {
        int lives, countdown, livesAfter;
    };
    for (const Case& c :
         {Case{4, 0, 4}, Case{4, 1, 3}, Case{5, 0, 4}, Case{0, 0, 0}, Case{2, 0, 2}, Case{0, 300, 0}}) {
        SCOPED_TRACE(testing::Message() << c.lives << " lives, countdown " << c.countdown);
        uiData::HpNum = c.lives;
        uiData::onLineSecond = c.countdown;
        uiLives::loseLife();
        EXPECT_EQ(uiData::HpNum, c.livesAfter);
        EXPECT_EQ(uiData::onLineSecond.load(), 300);
        EXPECT_FALSE(uiLives::lifeTick());  // the map finds no second life to give
    }
    // The countdown run out in the level by the clock thread, then the level failed.
    uiData::HpNum = 4;
    uiData::onLineSecond = 300;
    for (int s = 0; s < 301; ++s) uiLives::countDownOneSecond();
    uiLives::loseLife();
    uiData::resetStaticData();
    ASSERT_TRUE(uiRms::readRMS());
    EXPECT_EQ(uiData::HpNum, 4);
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
