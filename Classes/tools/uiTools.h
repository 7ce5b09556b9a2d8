#pragma once

#include "MyDate.h"

/// Static helpers shared by the screens: the local clock that the lives rules
/// rest on (and, next to it, layout and animation shortcuts).
class uiTools {
public:
    // --- local clock ---------------------------------------------------------

    /// The device's wall-clock time now, broken down in the local time zone.
    static MyDate getcurrTime();
    /// Day number of the date: 1 January of year 1 is 0 and consecutive
    /// calendar days have consecutive numbers (proleptic Gregorian calendar).
    /// Hour, minute and second are ignored.
    static int GetAbsDays(MyDate date);
    /// Seconds of the day: (hour * 60 + minute) * 60 + second; the date is ignored.
    static int GetAbsSecs(MyDate date);
};
