#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velarun/model/BestRun.h"
#include "velarun/model/Session.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

// The first and last point of a result row in the point array.
struct RunSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Steps back from the row's end point until the row's duration is covered (less 2 ms); a run
// integrated over its neighbours (integrationMode above 0) takes one point more. An empty row
// spans the first point.
RunSpan runSpanOf(const Session& session, const BestRun& row, int integrationMode);

// How many of the first `limit` rows of a category have a speed above 0, counted up to the
// first that has none.
int rowsWithSpeed(const Session& session, int category, int limit);

// Speeds in knots, as the services count them.
inline double knots(double kmh) { return kmh / kKmhPerKnot; }

// Metres covered by a row: duration times speed.
inline double rowLengthMetres(const BestRun& row) { return row.durationMs * row.speed / 3600; }
inline double rowSeconds(const BestRun& row) { return row.durationMs / 1000.0; }

// UTC "yyyy-mm-ddThh:mm:ssZ" and "hh:mm:ss" of a time in milliseconds.
std::string utcDateTimeText(std::int64_t timeMs);
std::string utcClockText(std::int64_t timeMs);

// The time of a point, 0 outside the array.
std::int64_t pointTimeMs(const Session& session, std::size_t index);

}  // namespace velarun
