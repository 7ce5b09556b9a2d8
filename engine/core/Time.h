#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

/// Engine time in whole nanoseconds. Durations and elapsed times are kept as
/// integers so that advancing by many frames at once lands on exactly the same
/// value as adding the frames one by one.
using Ticks = int64_t;

/// "Never": nothing pending.
constexpr Ticks kNever = std::numeric_limits<Ticks>::max();

/// Seconds to ticks, rounded to the nearest microsecond; negative becomes 0.
/// Durations are written as decimals, often as floats: 0.15f is 0.15000000596 s,
/// which at nanosecond precision would end a 60 Hz frame later than 0.15 s.
/// Microseconds keep what the decimal says.
inline Ticks toTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<Ticks>(std::llround(seconds * 1e6)) * 1000;
}

/// A frame length (measured, or a fraction such as 1/60) in ticks, to the
/// nearest nanosecond; negative becomes 0.
inline Ticks frameLengthTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<Ticks>(std::llround(seconds * 1e9));
}

/// Ticks to seconds.
inline double toSeconds(Ticks ticks) {
    return static_cast<double>(ticks) / 1e9;
}

}  // namespace engine
