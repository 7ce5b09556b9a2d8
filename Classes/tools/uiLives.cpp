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

Moment momentOfTotal(int64_t total) {
    const int64_t day =
        total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
    return {static_cast<int>(day), static_cast<int>(total - day * kSecondsPerDay), total};
}

Moment recordedMoment() {
    return momentOf(uiData::lastAllDays, uiData::lastSecs);
}

// Seconds the clock thread has counted in this process: time that passes
// whatever the wall clock is set to.
std::atomic<int64_t> gSecondsCounted{0};
// What gSecondsCounted was when the recorded moment was last set (UI thread).
int64_t gCountedAtRecord = 0;

void setRecorded(const Moment& moment) {
    uiData::lastAllDays = moment.day;
    uiData::lastSecs = moment.secs;
    gCountedAtRecord = gSecondsCounted.load();
}

/// The moment of the values about to be saved. It only moves forward (within
/// the bound above): with the clock set back after the recorded moment, that
/// moment moves on by the seconds the clock thread counted since, so that the
/// next start neither counts the same time again nor sees a new calendar day a
/// second time.
void stampNow() {
    const Moment now = clockNow();
    if (uiData::lastAllDays != 0) {
        const int64_t since = gSecondsCounted.load() - gCountedAtRecord;
        const Moment carried = momentOfTotal(recordedMoment().total + std::max<int64_t>(0, since));
        const int64_t ahead = carried.total - now.total;
        if (ahead > 0 && ahead <= kMostSecondsAhead) {
            setRecorded(carried);
            return;
        }
    }
    setRecorded(now);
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
        if (countdown.compare_exchange_weak(current, next)) break;
    }
    gSecondsCounted.fetch_add(1);
}

void uiLives::forgetCountedTime() {
    gCountedAtRecord = gSecondsCounted.load();
}

void uiLives::startUpCatchUp() {
    forgetCountedTime();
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
    // A recorded day after today, or a later second of today: the clock went
    // back, and nothing is counted until it passes the recorded moment again.
    if (now.total <= recorded.total) return;
    // The time up to now is counted here; the next save records no earlier moment.
    setRecorded(now);
    if (now.day > recorded.day) {
        uiData::HpNum = FULL_LIVES;
        return;
    }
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

int uiLives::livesWithDueLife() {
    const bool due = uiData::onLineSecond.load() <= 0;
    return due && uiData::HpNum <= FULL_LIVES - 1 ? uiData::HpNum + 1 : uiData::HpNum;
}

void uiLives::loseLife() {
    // The countdown sits at 0 off the map until the map turns it into a life;
    // the restart below must not swallow that life.
    const int lives = livesWithDueLife();
    uiData::HpNum = lives > 0 ? lives - 1 : 0;
    uiData::onLineSecond.store(SECONDS_PER_LIFE);
    saveMainFile();
}

bool uiLives::gainLife() {
    const bool added = uiData::HpNum <= FULL_LIVES - 1;
    if (added) uiData::HpNum += 1;
    saveMainFile();
    return added;
}

void uiLives::recordExitTime() {
    saveMainFile();
}

bool uiLives::saveMainFile() {
    stampNow();
    return uiRms::writeRMS();
}
