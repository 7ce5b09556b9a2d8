#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

/// A calendar date and time of day, already broken down.
struct LocalTime {
    int year = 1970;  ///< four-digit year
    int month = 1;    ///< 1 to 12
    int day = 1;      ///< 1 to 31
    int hour = 0;     ///< 0 to 23
    int minute = 0;   ///< 0 to 59
    int second = 0;   ///< 0 to 60
};

/// The device's wall clock and the one real sleep of the program, both
/// replaceable: tests and the headless runner install their own sources so
/// that nothing depends on the real time or on really waiting.
///
/// The setters may be called from any thread; the installed functions are
/// called without any lock held.
class WallClock {
public:
    /// Answers microseconds since 1970-01-01 00:00:00 UTC.
    using MicrosSource = std::function<int64_t()>;
    /// Blocks the calling thread for the given number of microseconds.
    using SleepFunction = std::function<void(int64_t micros)>;

    /// Whole seconds since the epoch from the current source (the system clock
    /// by default), rounded down.
    static int64_t now();
    /// Microseconds since the epoch from the current source.
    static int64_t nowMicros();
    /// Installs a time source, which then answers both `nowMicros()` and
    /// `now()`; an empty function restores the system clock. Returns the
    /// previous source (empty when it was the system clock).
    static MicrosSource setMicrosSource(MicrosSource source);

    /// Breaks `secondsSinceEpoch` down in the local time zone, or with the
    /// fixed offset when one is set.
    static LocalTime localTime(int64_t secondsSinceEpoch);
    /// `localTime(now())`.
    static LocalTime localNow();
    /// Makes `localTime` add a fixed offset east of UTC (in seconds) instead of
    /// asking the system's time zone, so results do not depend on the machine;
    /// no value goes back to the system's time zone.
    static void setFixedUtcOffset(std::optional<int32_t> offsetSeconds);

    /// Sleeps through the current sleep function (a real sleep by default).
    static void sleepMicros(int64_t micros);
    /// Installs a sleep function; an empty function restores the real sleep.
    /// Returns the previous one (empty when it was the real sleep).
    static SleepFunction setSleepFunction(SleepFunction sleep);
};

}  // namespace engine
