/*
 * Paces full-screen ads by one timestamp, lastShowTime, which both an accepted request and an
 * ordinary departure move forward. The two lifecycle calls work as a pair: the departure records
 * what kind of trip it is, and the return reads that record and clears it. An ad due on return
 * goes through showFullAd again, so it obeys the same interval as a direct request.
 */
#include "ADs.h"

#include "HollinSDK.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"

using namespace engine;

ADs* ADs::getInstance() {
    static ADs* instance = new ADs();
    return instance;
}

double ADs::getCurrentTime() {
    const int64_t micros = WallClock::nowMicros();
    const int64_t seconds = micros / 1000000;
    const float fraction = static_cast<float>(micros % 1000000) * 0.000001f;
    return static_cast<double>(seconds) + fraction;
}

void ADs::showFullAd(const char* tag) {
    const double now = getCurrentTime();
    if (now - lastShowTime < minInterval) return;
    lastShowTime = now;
    HollinSDK::showFullAd(tag);
}

void ADs::enterBackground() {
    const double now = getCurrentTime();
    if (now - lastShowTime >= 1.0) {
        // The player left: the departure restarts the interval.
        lastShowTime = now;
    } else {
        // Right after a request: the ad's own screen covers the app.
        adCausedBackground = true;
    }
    wentToBackground = true;
}

void ADs::enterForeground() {
    const double elapsed = getCurrentTime() - lastShowTime;
    // With the interval at 8.0, leaving at 100.0 and returning at 109.0 gives 9.0 and schedules an
    // ad; returning at 105.0 gives 5.0 and does not.
    if (elapsed > minInterval && !adCausedBackground && wentToBackground) {
        // The request belongs to the running scene: replaced within the second, it is dropped.
        if (Scene* scene = Director::instance().runningScene()) {
            scene->runAction(Sequence::create({Delay::create(1.0), CallFunction::create([] {
                                                   ADs::getInstance()->showFullAd("homecustom");
                                               })}));
        }
    } else {
        adCausedBackground = false;
    }
    wentToBackground = false;
}

void ADs::reset() {
    minInterval = 8.0;
    lastShowTime = 0.0;
    adCausedBackground = false;
    wentToBackground = false;
}
