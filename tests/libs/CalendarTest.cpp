#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "libs/calendar/Calendar.h"

namespace velarun {
namespace {

TEST(Calendar, DaysSince1970CarryingMonthsAndDays) {
    struct Case {
        std::int64_t year;
        int month, day;
        std::int64_t days;
    };
    const Case cases[] = {
        {1970, 1, 1, 0},        {1969, 12, 31, -1},     {2000, 3, 1, 11017},     {2024, 2, 29, 19782},
        {1899, 12, 30, -25569}, {1600, 1, 1, -135140},
        // Out of range: month 13 is January of the next year, month 0 December of the year
        // before, day 0 the last day of the month before.
        {2024, 13, 1, 20089},   {2024, 0, 1, 19692},    {2024, 3, 0, 19782},     {2025, -11, 1, 19723},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
}

TEST(Calendar, FieldsOfMillisecondsBeforeAndAfter1970) {
    struct Case {
        std::int64_t timeMs;
        CalendarTime expected;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59, 999}},
        {1709251199999, {2024, 2, 29, 23, 59, 59, 999}},
        {-2209161600000 + 1500, {1899, 12, 30, 0, 0, 1, 500}},
    };
    for (const Case& c : cases) {
        const CalendarTime t = calendarFromMs(c.timeMs);
        const CalendarTime& e = c.expected;
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
                  (std::array{e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond}))
            << c.timeMs;
        // And back: the day of the fields is the day of the time.
        EXPECT_EQ(daysFromCivil(t.year, t.month, t.day), floorDiv(c.timeMs, 86400000)) << c.timeMs;
    }
}

}  // namespace
}  // namespace velarun
