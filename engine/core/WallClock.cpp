#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>
#include <limits>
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

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

/// The civil date and time of a count of seconds since 1970-01-01 00:00:00,
/// computed on 64 bits (proleptic Gregorian calendar), so that no date depends
/// on the width of the C library's time_t.
LocalTime civilFromSeconds(int64_t seconds) {
    const int64_t days = floorDiv(seconds, 86400);
    const int64_t secondOfDay = seconds - days * 86400;
    // Days since 0000-03-01, in eras of 400 years.
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    t.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    return t;
}

/// Seconds east of UTC of the system's time zone at `seconds`. A moment that
/// the C library's time_t cannot hold (after 2038 where it has 32 bits) is
/// moved by whole 28-year cycles, which repeat the calendar's weekdays and
/// leap years, into its range, and the zone's rules there are used.
int64_t zoneOffsetAt(int64_t seconds) {
    constexpr int64_t kCycle = int64_t{10227} * 86400;  // 28 years
    constexpr int64_t kLatest = static_cast<int64_t>(std::numeric_limits<std::time_t>::max());
    constexpr int64_t kEarliest = static_cast<int64_t>(std::numeric_limits<std::time_t>::min());
    while (seconds > kLatest) seconds -= kCycle;
    while (seconds < kEarliest) seconds += kCycle;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

}  // namespace

LocalTime WallClock::localTime(int64_t secondsSinceEpoch) {
    std::optional<int32_t> offset;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        offset = state().fixedOffset;
    }
    return civilFromSeconds(secondsSinceEpoch + (offset ? *offset : zoneOffsetAt(secondsSinceEpoch)));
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
