#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    WallClock::MicrosSource source;
    WallClock::SleepFunction sleep;
    std::optional<int32_t> fixedOffset;
};

// Never destroyed: the detached clock thread goes on sleeping through it while
// the process ends and static objects are torn down.
ClockState& state() {
    static auto* s = new ClockState();
    return *s;
}

LocalTime fromTm(const std::tm& tm) {
    LocalTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

}  // namespace

int64_t WallClock::nowMicros() {
    MicrosSource source;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        source = state().source;
    }
    if (source) return source();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t WallClock::now() {
    const int64_t micros = nowMicros();
    // Rounded down also before the epoch.
    return micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
}

WallClock::MicrosSource WallClock::setMicrosSource(MicrosSource source) {
    std::lock_guard<std::mutex> lock(state().mutex);
    MicrosSource previous = std::move(state().source);
    state().source = std::move(source);
    return previous;
}

LocalTime WallClock::localTime(int64_t secondsSinceEpoch) {
    std::optional<int32_t> offset;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        offset = state().fixedOffset;
    }
    std::tm tm{};
    if (offset) {
        const std::time_t shifted = static_cast<std::time_t>(secondsSinceEpoch + *offset);
        ::gmtime_r(&shifted, &tm);
    } else {
        const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
        ::localtime_r(&t, &tm);
    }
    return fromTm(tm);
}

LocalTime WallClock::localNow() {
    return localTime(now());
}

void WallClock::setFixedUtcOffset(std::optional<int32_t> offsetSeconds) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().fixedOffset = offsetSeconds;
}

void WallClock::sleepMicros(int64_t micros) {
    SleepFunction sleep;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        sleep = state().sleep;
    }
    if (sleep) {
        sleep(micros);
    } else if (micros > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
    }
}

WallClock::SleepFunction WallClock::setSleepFunction(SleepFunction sleep) {
    std::lock_guard<std::mutex> lock(state().mutex);
    SleepFunction previous = std::move(state().sleep);
    state().sleep = std::move(sleep);
    return previous;
}

}  // namespace engine
