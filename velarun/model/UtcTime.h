#pragma once

#include <cstdint>

// Calendar fields of point times: calendarFromMs.
#include "libs/calendar/Calendar.h"

namespace velarun {

// Seconds since 1970-01-01 00:00:00 UTC of a calendar time given in UTC. Fields out of their
// usual range are carried over the way timegm does (month 13 is January of the next year,
// minute -1 is the last minute of the previous hour).
std::int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second);

// Seconds since 1970 of a calendar time given in the computer's local time zone.
std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second);

// Point times are kept within this distance of 1970 (some 30 000 years), so that the
// difference of any two point times is a valid number; a damaged file can hold any bits.
inline constexpr std::int64_t kTimeLimitMs = 1000000000000000;
inline constexpr std::int64_t boundedTimeMs(std::int64_t timeMs) {
    return timeMs < -kTimeLimitMs ? -kTimeLimitMs : timeMs > kTimeLimitMs ? kTimeLimitMs : timeMs;
}

}  // namespace velarun
