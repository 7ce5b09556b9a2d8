#pragma once

#include <cstdint>

/// A local date and time of day as six plain ints, passed by value.
struct MyDate {
    int32_t year = 0;    // four-digit year
    int32_t month = 0;   // 1 to 12
    int32_t day = 0;     // 1 to 31
    int32_t hour = 0;    // 0 to 23
    int32_t minute = 0;  // 0 to 59
    int32_t second = 0;  // 0 to 60
};
