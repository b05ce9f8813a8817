/*
 * Turns a best-run row into the first and last index of its points, counts the filled rows of a
 * category, and formats point times as UTC text for the upload. runSpanOf walks backwards over
 * point times from the row's end index. The other functions are small lookups, and pointTimeMs
 * checks its index against the array.
 */
#include "velarun/export/upload/RunSpan.h"

#include <algorithm>

#include "velarun/export/upload/UploadTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

RunSpan runSpanOf(const Session& session, const BestRun& row, int integrationMode) {
    const std::size_t count = session.pointCount();
    if (count == 0) return {};
    // A negative endIndex becomes point 0, and an index past the array becomes the last point, so
    // end is a valid index whenever count is above 0.
    const std::size_t end = std::min(static_cast<std::size_t>(std::max(row.endIndex, 0)), count - 1);
    const auto points = session.points.all();
    std::size_t steps = end + 1;
    if (end == 0) {
        steps = 1;
    } else {
        const std::int64_t needed = static_cast<std::int64_t>(row.durationMs) - 2;
        // Takes the smallest k whose time gap reaches needed; when none does, steps stays end + 1
        // and the span starts at 0. Example: points 1 s apart, durationMs 10000, end 20: needed is
        // 9998, k 10 gives 10000, so start is 10, or 9 when integrationMode is above 0.
        for (std::size_t k = 1; k <= end; ++k) {
            if (points[end].timeMs - points[end - k].timeMs >= needed) {
                steps = k;
                break;
            }
        }
    }
    if (steps > 1 && integrationMode > 0) ++steps;
    const std::size_t start = steps >= end ? 0 : end - steps;
    return {std::min(start, count - 1), end};
}

int rowsWithSpeed(const Session& session, int category, int limit) {
    const BestRun* rows = session.results.bestRuns.category(category);
    int n = 0;
    while (n < limit && n < kBestRunRows && rows[n].speed > 0) ++n;
    return n;
}

std::string utcDateTimeText(std::int64_t timeMs) {
    // Both texts split the time through calendarFromMs, so the clock text matches the time part of
    // the date-time text.
    const CalendarTime t = calendarFromMs(timeMs);
    return format(upload_texts::kDateTime, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::string utcClockText(std::int64_t timeMs) {
    const CalendarTime t = calendarFromMs(timeMs);
    return format(upload_texts::kClockTime, t.hour, t.minute, t.second);
}

std::int64_t pointTimeMs(const Session& session, std::size_t index) {
    return index < session.pointCount() ? session.points.all()[index].timeMs : 0;
}

}  // namespace velarun
