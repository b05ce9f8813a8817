/*
 * Converts between civil dates and day counts since 1970-01-01. It counts in 400-year eras of
 * 146097 days, with each year starting on March 1 so that the leap day falls last.
 */
#include "libs/calendar/Calendar.h"

namespace velarun {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // -7 / 2 truncates to -3 with remainder -1; the signs differ, so the result is -4.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Carry the month into the year first, then count from the first of that month.
    const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
    std::int64_t y = year + floorDiv(monthIndex, 12);
    const std::int64_t m = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the March-based count of 1970-01-01 itself. For (1970, 1, 1), y is 1969, era 4 and
    // doe 135080, and 4 x 146097 + 135080 = 719468, so that date gives 0.
    return era * 146097 + doe - 719468 + (day - 1);
}

CalendarTime calendarFromMs(std::int64_t timeMs) {
    // -1 ms gives seconds -1, millisecond 999, days -1 and second 86399 of the day, which is
    // 1969-12-31 23:59:59.999.
    const std::int64_t seconds = floorDiv(timeMs, 1000);
    const int millisecond = static_cast<int>(timeMs - seconds * 1000);
    const std::int64_t days = floorDiv(seconds, 86400);
    const std::int64_t secondOfDay = seconds - days * 86400;
    // Inverse of daysFromCivil.
    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60), millisecond};
}

}  // namespace velarun
