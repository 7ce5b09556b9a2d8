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

/// Seconds to ticks, rounded to the nearest nanosecond; negative becomes 0.
inline Ticks toTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<Ticks>(std::llround(seconds * 1e9));
}

/// Ticks to seconds.
inline double toSeconds(Ticks ticks) { return static_cast<double>(ticks) / 1e9; }

}  // namespace engine
