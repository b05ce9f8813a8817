/*
 * Builds segment names from a start text, the end time and a point count printed at least five
 * wide; both entry points format the start and share withEnd for the rest.
 */
#include "velarun/model/SegmentName.h"

#include <cstdio>

#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

std::string withEnd(const char* startText, const CalendarTime& first, std::int64_t lastMs, int pointCount) {
    const CalendarTime last = calendarFromMs(lastMs);
    char name[400];
    // The day test compares the calendar fields of the first point's time with those of the last,
    // so only the end clock time and a fixed run of spaces are printed when they match.
    if (first.year == last.year && first.month == last.month && first.day == last.day) {
        std::snprintf(name, sizeof name, "%s - %02d:%02d:%02d                    %5d points", startText, last.hour,
                      last.minute, last.second, pointCount);
    } else {
        std::snprintf(name, sizeof name, "%s - %4d.%02d.%02d %02d:%02d:%02d %5d points", startText, last.year,
                      last.month, last.day, last.hour, last.minute, last.second, pointCount);
    }
    return name;
}

}  // namespace

std::string segmentName(std::int64_t firstMs, std::int64_t lastMs, int pointCount) {
    const CalendarTime first = calendarFromMs(firstMs);
    char start[64];
    std::snprintf(start, sizeof start, "%4d.%02d.%02d %02d:%02d:%02d", first.year, first.month, first.day,
                  first.hour, first.minute, first.second);
    return withEnd(start, first, lastMs, pointCount);
}

std::string segmentNameWithStartSeconds(std::int64_t firstMs, double firstSeconds, std::int64_t lastMs,
                                        int pointCount) {
    const CalendarTime first = calendarFromMs(firstMs);
    char start[96];
    // firstSeconds is rounded, not truncated: 7.4 prints as "07" and 59.6 as "60", while the date,
    // hour and minute still come from firstMs.
    std::snprintf(start, sizeof start, "%4d.%02d.%02d %02d:%02d:%02.0f", first.year, first.month, first.day,
                  first.hour, first.minute, firstSeconds);
    return withEnd(start, first, lastMs, pointCount);
}

}  // namespace velarun
