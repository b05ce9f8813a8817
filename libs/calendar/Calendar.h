#pragma once
// The proleptic Gregorian calendar on whole days since 1970-01-01, for both programs.

#include <cstdint>

namespace velarun {

// Division rounding toward minus infinity (times and dates before 1970 count back).
std::int64_t floorDiv(std::int64_t a, std::int64_t b);

// Days from 1970-01-01 to a date. A month or day outside its range carries into the
// neighbouring ones: month 13 is January of the next year, month 0 December of the year before,
// day 0 the last day of the month before.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);

struct CalendarTime {
    int year, month, day, hour, minute, second, millisecond;
};

// Calendar fields of a UTC time in milliseconds since 1970.
CalendarTime calendarFromMs(std::int64_t timeMs);

}  // namespace velarun
