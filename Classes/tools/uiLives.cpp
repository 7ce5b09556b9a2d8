#include "tools/uiLives.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "tools/uiData.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A recorded moment further ahead of the clock than this is no clock set back
// for a while but a damaged save (or a clock once set years ahead): kept, it
// would hold back every catch-up and every new day's refill until that date.
constexpr int64_t kMostSecondsAhead = 366 * kSecondsPerDay;

struct Moment {
    int day;
    int secs;
    int64_t total;  // seconds since day 0, 64 bits: the saved values are taken as read
};

Moment momentOf(int day, int secs) {
    return {day, secs, static_cast<int64_t>(day) * kSecondsPerDay + secs};
}

Moment clockNow() {
    const MyDate now = uiTools::getcurrTime();
    return momentOf(uiTools::GetAbsDays(now), uiTools::GetAbsSecs(now));
}

Moment recordedMoment() {
    return momentOf(uiData::lastAllDays, uiData::lastSecs);
}

/// The moment of the values about to be saved. It only moves forward (within
/// the bound above): a stamp of a clock set back would let the next start count
/// the same time again, or see a new calendar day a second time.
void stampNow() {
    const Moment now = clockNow();
    if (uiData::lastAllDays != 0) {
        const int64_t ahead = recordedMoment().total - now.total;
        if (ahead > 0 && ahead <= kMostSecondsAhead) return;
    }
    uiData::lastAllDays = now.day;
    uiData::lastSecs = now.secs;
}

void takeOffCountdown(int64_t seconds) {
    int32_t current = uiData::onLineSecond.load();
    for (;;) {
        const int64_t lowered = std::max<int64_t>(0, static_cast<int64_t>(current) - seconds);
        if (uiData::onLineSecond.compare_exchange_weak(current, static_cast<int32_t>(lowered))) return;
    }
}

}  // namespace

void uiLives::countDownOneSecond() {
    std::atomic<int32_t>& countdown = uiData::onLineSecond;
    int32_t current = countdown.load();
    for (;;) {
        // Computed without overflow even from the smallest int.
        const int32_t next = current <= 1 ? 0 : current - 1;
        if (countdown.compare_exchange_weak(current, next)) return;
    }
}

void uiLives::startUpCatchUp() {
    if (uiData::lastAllDays == 0) return;
    const Moment now = clockNow();
    const Moment recorded = recordedMoment();
    if (recorded.total - now.total > kMostSecondsAhead) {
        engine::log(
            "lives: the last save's moment (day %d, second %d) lies more than a year ahead of the clock; "
            "forgotten, no catch-up this time",
            recorded.day, recorded.secs);
        uiData::lastAllDays = 0;
        uiData::lastSecs = 0;
        return;
    }
    if (now.day > recorded.day) {
        uiData::HpNum = FULL_LIVES;
        return;
    }
    // A recorded day after today, or a later second of today: the clock went back.
    if (now.day < recorded.day) return;
    const int64_t elapsed = static_cast<int64_t>(now.secs) - recorded.secs;
    if (elapsed <= 0) return;
    const int64_t periods = elapsed / SECONDS_PER_LIFE;
    if (periods >= 1) {
        uiData::onLineSecond.store(SECONDS_PER_LIFE);
    } else {
        takeOffCountdown(elapsed);
    }
    const int64_t lives = std::min<int64_t>(static_cast<int64_t>(uiData::HpNum) + periods, FULL_LIVES);
    uiData::HpNum = static_cast<int>(lives);
}

bool uiLives::lifeTick() {
    if (uiData::onLineSecond.load() > 0) return false;
    // The clock thread never raises the countdown, so it is still 0 or below here.
    uiData::onLineSecond.store(SECONDS_PER_LIFE);
    if (uiData::HpNum <= FULL_LIVES - 1) uiData::HpNum += 1;
    saveMainFile();
    return true;
}

void uiLives::loseLife() {
    // The countdown sits at 0 off the map until the map turns it into a life;
    // the restart below must not swallow that life.
    if (uiData::onLineSecond.load() <= 0 && uiData::HpNum <= FULL_LIVES - 1) uiData::HpNum += 1;
    uiData::HpNum = uiData::HpNum > 0 ? uiData::HpNum - 1 : 0;
    uiData::onLineSecond.store(SECONDS_PER_LIFE);
    saveMainFile();
}

void uiLives::gainLife() {
    if (uiData::HpNum <= FULL_LIVES - 1) uiData::HpNum += 1;
    saveMainFile();
}

void uiLives::recordExitTime() {
    saveMainFile();
}

bool uiLives::saveMainFile() {
    stampNow();
    return uiRms::writeRMS();
}
