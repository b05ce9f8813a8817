/*
 * Converts a calendar date and time into a fractional day count from 1899-12-30. For example,
 * 1900-01-01 12:00 gives 2 days plus 0.5, so 2.5.
 */
#include "orvosync/Calendar.h"

#include <cstdint>

#include "libs/calendar/Calendar.h"

namespace orvosync {

double DayNumber1899(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const std::int64_t days = velarun::daysFromCivil(year, month, day) - velarun::daysFromCivil(1899, 12, 30);
    const double seconds = hour * 3600.0 + minute * 60.0 + second + millisecond / 1000.0;
    return static_cast<double>(days) + seconds / 86400.0;
}

}  // namespace orvosync
