// The local clock helpers, the replaceable wall clock and sleep, and the
// game's one random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"
#include "tools/Tools.h"
#include "tools/uiTools.h"

namespace {

int days(int y, int m, int d) {
    return uiTools::GetAbsDays({y, m, d, 0, 0, 0});
}

TEST(AbsDays, ConsecutiveCalendarDaysHaveConsecutiveNumbers) {
    const struct {
        MyDate before, after;
    } pairs[] = {
        {{2016, 2, 28}, {2016, 2, 29}}, {{2016, 2, 29}, {2016, 3, 1}},  {{2015, 2, 28}, {2015, 3, 1}},
        {{2100, 2, 28}, {2100, 3, 1}},  {{2000, 2, 28}, {2000, 2, 29}}, {{2000, 2, 29}, {2000, 3, 1}},
        {{2023, 12, 31}, {2024, 1, 1}}, {{2024, 1, 31}, {2024, 2, 1}},  {{1999, 11, 30}, {1999, 12, 1}},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(uiTools::GetAbsDays(p.before) + 1, uiTools::GetAbsDays(p.after))
            << p.before.year << "-" << p.before.month << "-" << p.before.day;
    }
}

TEST(AbsDays, CountsFromTheFirstOfJanuaryOfYearOne) {
    EXPECT_EQ(days(1, 1, 1), 0);
    EXPECT_EQ(days(2, 1, 1), 365);
    // 2016-02-29 is day 16860 of the Unix epoch.
    EXPECT_EQ(days(2016, 2, 29) - days(1970, 1, 1), 16860);
    // A leap year has 366 days, 2100 and 1900 do not, 2000 does.
    EXPECT_EQ(days(2017, 1, 1) - days(2016, 1, 1), 366);
    EXPECT_EQ(days(2101, 1, 1) - days(2100, 1, 1), 365);
    EXPECT_EQ(days(1901, 1, 1) - days(1900, 1, 1), 365);
    EXPECT_EQ(days(2001, 1, 1) - days(2000, 1, 1), 366);
    // The time of day plays no part.
    EXPECT_EQ(uiTools::GetAbsDays({2016, 2, 29, 23, 59, 59}), days(2016, 2, 29));
}

TEST(AbsSecs, SpansOneDay) {
    EXPECT_EQ(uiTools::GetAbsSecs({2016, 2, 29, 0, 0, 0}), 0);
    EXPECT_EQ(uiTools::GetAbsSecs({1, 1, 1, 23, 59, 59}), 86399);
    EXPECT_EQ(uiTools::GetAbsSecs({1, 1, 1, 10, 1, 2}), 36062);
}

TEST(CurrentTime, BreaksTheInjectedWallTimeDown) {
    auto previous = engine::WallClock::setMicrosSource([] { return int64_t{1456750799} * 1000000 + 999999; });
    engine::WallClock::setFixedUtcOffset(0);
    MyDate now = uiTools::getcurrTime();
    EXPECT_EQ(now.year, 2016);
    EXPECT_EQ(now.month, 2);
    EXPECT_EQ(now.day, 29);
    EXPECT_EQ(now.hour, 12);
    EXPECT_EQ(now.minute, 59);
    EXPECT_EQ(now.second, 59);

    // Two hours east of UTC: past midnight on the next day.
    engine::WallClock::setMicrosSource(
        [] { return int64_t{1456783200} * 1000000; });  // 2016-02-29 22:00:00 UTC
    engine::WallClock::setFixedUtcOffset(2 * 3600);
    now = uiTools::getcurrTime();
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 0);

    engine::WallClock::setFixedUtcOffset(std::nullopt);
    engine::WallClock::setMicrosSource(previous);
    // Back on the system clock: a time after this code was written.
    EXPECT_GT(engine::WallClock::now(), 1700000000);
}

TEST(CurrentTime, DatesAfter2038AreRightWhateverTheWidthOfTimeT) {
    // Where the C library's time_t has 32 bits (32-bit ARM), these moments do
    // not fit in it; the date is computed on 64 bits all the same.
    struct Case {
        int64_t utcSeconds;
        int32_t offset;
        MyDate expected;
        int absDay;
    };
    const Case cases[] = {
        {2222121600, 0, {2040, 6, 1, 0, 0, 0}, 744881},          // 2040-06-01 00:00:00 UTC
        {2147483647, 0, {2038, 1, 19, 3, 14, 7}, 744017},        // the last second a 32-bit time_t holds
        {2147483648, 0, {2038, 1, 19, 3, 14, 8}, 744017},        // the first it cannot
        {4102444799, 3600, {2100, 1, 1, 0, 59, 59}, 766644},     // east of UTC, a century year
        {-86400, -3600, {1969, 12, 30, 23, 0, 0}, 719160},       // before the epoch, west of UTC
        {253402300799, 0, {9999, 12, 31, 23, 59, 59}, 3652058},  // the last date of four-digit years
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utcSeconds);
        auto previous = engine::WallClock::setMicrosSource([&] { return c.utcSeconds * 1000000; });
        engine::WallClock::setFixedUtcOffset(c.offset);
        const MyDate now = uiTools::getcurrTime();
        engine::WallClock::setFixedUtcOffset(std::nullopt);
        engine::WallClock::setMicrosSource(previous);
        EXPECT_EQ(now.year, c.expected.year);
        EXPECT_EQ(now.month, c.expected.month);
        EXPECT_EQ(now.day, c.expected.day);
        EXPECT_EQ(now.hour, c.expected.hour);
        EXPECT_EQ(now.minute, c.expected.minute);
        EXPECT_EQ(now.second, c.expected.second);
        EXPECT_EQ(uiTools::GetAbsDays(now), c.absDay);
    }
}

TEST(CurrentTime, TheSystemTimeZoneAppliesAfter2038Too) {
    // A zone with summer time: 2040-06-01 12:00 UTC is 14:00 there, 2040-01-15
    // 12:00 UTC is 13:00.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    const engine::LocalTime summer = engine::WallClock::localTime(2222164800);
    const engine::LocalTime winter = engine::WallClock::localTime(2210241600);
    const engine::LocalTime now = engine::WallClock::localTime(1782820800);  // 2026-06-30 12:00 UTC
    if (before) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    EXPECT_EQ(summer.year, 2040);
    EXPECT_EQ(summer.month, 6);
    EXPECT_EQ(summer.day, 1);
    EXPECT_EQ(summer.hour, 14);
    EXPECT_EQ(winter.month, 1);
    EXPECT_EQ(winter.day, 15);
    EXPECT_EQ(winter.hour, 13);
    EXPECT_EQ(now.hour, 14);
}

TEST(Random, OneSeedGivesOneSequence) {
    Tools::seedRandom(0);
    // The generator is fixed: replays recorded with a seed depend on these values.
    EXPECT_EQ(Tools::nextRandom31(), 167951807);
    EXPECT_EQ(Tools::nextRandom31(), 218396424);

    std::vector<int> first, second;
    Tools::seedRandom(12345);
    for (int i = 0; i < 50; ++i) first.push_back(Tools::getRandomInt(1000));
    Tools::seedRandom(12345);
    for (int i = 0; i < 50; ++i) second.push_back(Tools::getRandomInt(1000));
    EXPECT_EQ(first, second);
    Tools::seedRandom(12346);
    second.clear();
    for (int i = 0; i < 50; ++i) second.push_back(Tools::getRandomInt(1000));
    EXPECT_NE(first, second);
}

TEST(Random, StaysInRangeAndCoversIt) {
    Tools::seedRandom(7);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(Tools::getRandomInt(1), 0);
        EXPECT_EQ(Tools::getRandomInt(0), 0);
    }
    int seen[5] = {};
    for (int i = 0; i < 50000; ++i) {
        const int r = Tools::getRandomInt(5);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        ++seen[r];
    }
    for (int count : seen) EXPECT_NEAR(count, 10000, 500);
    for (int i = 0; i < 1000; ++i) {
        const int r = Tools::getRandomInt(2147483647);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 2147483647);
    }
}

TEST(Random, TheLargestDrawStaysBelowN) {
    // This seed makes the next raw value 2^31 - 1, the one that rounds up to
    // 1.0 when converted to a float whole.
    const uint64_t seed = 15635871386175874928ULL;
    for (int n : {1, 2, 3, 5, 100, 1000, 16777216}) {
        Tools::seedRandom(seed);
        EXPECT_EQ(Tools::getRandomInt(n), n - 1) << n;
    }
    Tools::seedRandom(seed);
    EXPECT_LT(Tools::getRandomInt(2147483647), 2147483647);
    Tools::seedRandom(seed);
    EXPECT_EQ(Tools::nextRandom31(), 2147483647);
}

TEST(Random, HappensByPercentage) {
    Tools::seedRandom(99);
    int hits30 = 0;
    for (int i = 0; i < 20000; ++i) {
        EXPECT_FALSE(Tools::isHappened(0));
        EXPECT_FALSE(Tools::isHappened(-3));
        EXPECT_TRUE(Tools::isHappened(100));
        EXPECT_TRUE(Tools::isHappened(250));
        EXPECT_TRUE(Tools::isHappened(99));  // every outcome 0..99 is 99 or less
        EXPECT_TRUE(Tools::isHappened(6, 6));
        hits30 += Tools::isHappened(30);
    }
    // 31 of the 100 outcomes.
    EXPECT_NEAR(hits30, 6200, 300);
}

TEST(Angle, IsMeasuredFromThePositiveXAxis) {
    struct Point {
        float x, y;
    };
    const float pi = static_cast<float>(M_PI);
    const struct {
        Point to;
        float rad;
    } cases[] = {{{1, 0}, 0}, {{0, 1}, pi / 2}, {{0, -1}, -pi / 2}, {{-1, 0}, pi}, {{3, -3}, -pi / 4}};
    for (const auto& c : cases) EXPECT_NEAR(Tools::getRad(Point{0, 0}, c.to), c.rad, 1e-6f);
    EXPECT_NEAR(Tools::getRad(10.0f, 10.0f, 10.0f, 40.0f), pi / 2, 1e-6f);
}

}  // namespace
