#include "tools/uiLives.h"

#include <algorithm>
#include <atomic>

#include "tools/uiData.h"
#include "tools/uiRms.h"
#include "tools/uiTools.h"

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
    // A save file may hold more than full lives (a damaged or edited file):
    // they are capped whatever the time says, also when no time has passed.
    if (uiData::HpNum > FULL_LIVES) uiData::HpNum = FULL_LIVES;
    if (uiData::lastAllDays == 0) return;
    const MyDate now = uiTools::getcurrTime();
    const int today = uiTools::GetAbsDays(now);
    if (today > uiData::lastAllDays) {
        uiData::HpNum = FULL_LIVES;
        return;
    }
    // A recorded exit in the future means the clock was set back: nothing to catch up.
    if (today < uiData::lastAllDays) return;
    // 64 bits: the saved seconds of day are taken as read and may be anything.
    const int64_t elapsed = static_cast<int64_t>(uiTools::GetAbsSecs(now)) - uiData::lastSecs;
    if (elapsed <= 0) return;
    const int64_t periods = elapsed / SECONDS_PER_LIFE;
    if (periods >= 1) {
        uiData::onLineSecond.store(SECONDS_PER_LIFE);
    } else {
        int32_t current = uiData::onLineSecond.load();
        for (;;) {
            const int64_t lowered = std::max<int64_t>(0, static_cast<int64_t>(current) - elapsed);
            if (uiData::onLineSecond.compare_exchange_weak(current, static_cast<int32_t>(lowered))) break;
        }
    }
    const int64_t lives = std::min<int64_t>(static_cast<int64_t>(uiData::HpNum) + periods, FULL_LIVES);
    uiData::HpNum = static_cast<int>(lives);
}

bool uiLives::lifeTick() {
    if (uiData::onLineSecond.load() > 0) return false;
    // The clock thread never raises the countdown, so it is still 0 or below here.
    uiData::onLineSecond.store(SECONDS_PER_LIFE);
    if (uiData::HpNum <= FULL_LIVES - 1) uiData::HpNum += 1;
    uiRms::writeRMS();
    return true;
}

void uiLives::loseLife() {
    // Lives read from a damaged file may be anything; never go below 0.
    uiData::HpNum = uiData::HpNum > 0 ? uiData::HpNum - 1 : 0;
    uiData::onLineSecond.store(SECONDS_PER_LIFE);
    uiRms::writeRMS();
}

void uiLives::gainLife() {
    if (uiData::HpNum <= FULL_LIVES - 1) uiData::HpNum += 1;
    uiRms::writeRMS();
}

void uiLives::recordExitTime() {
    const MyDate now = uiTools::getcurrTime();
    uiData::lastAllDays = uiTools::GetAbsDays(now);
    uiData::lastSecs = uiTools::GetAbsSecs(now);
    uiRms::writeRMS();
}
