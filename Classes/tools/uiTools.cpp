#include "uiTools.h"

#include "engine/core/WallClock.h"

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

MyDate uiTools::getcurrTime() {
    const engine::LocalTime t = engine::WallClock::localNow();
    MyDate date;
    date.year = t.year;
    date.month = t.month;
    date.day = t.day;
    date.hour = t.hour;
    date.minute = t.minute;
    date.second = t.second;
    return date;
}

int uiTools::GetAbsDays(MyDate date) {
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = date.year - 1;
    int days = 365 * y + y / 4 - y / 100 + y / 400;
    // A month outside 1..12 counts only the months that exist.
    for (int m = 1; m < date.month && m <= 12; ++m) {
        days += kMonthDays[m - 1];
        if (m == 2 && isLeapYear(date.year)) days += 1;
    }
    return days + date.day - 1;
}

int uiTools::GetAbsSecs(MyDate date) {
    return (date.hour * 60 + date.minute) * 60 + date.second;
}
