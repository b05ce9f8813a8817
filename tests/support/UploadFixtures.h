/*
 * Builds a fixed, already analysed session and fills its best-run table by hand, so upload tests
 * can check the texts they produce without running the analysis. sixPoints makes the session:
 * points, device-speed flags with speed accuracy, two requested categories, identity, timezone and
 * a hand-set extent. setRow writes one table cell, and setRows fills several categories with end
 * indices 0 to 5. setRows therefore needs a session with at least six points, such as the one
 * sixPoints returns.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"

namespace velarun::testing {

// A hand-made analysed session for the upload's texts: six points a second apart, 0.0001
// degree north and west of each other, 1.5 m higher each.
inline Session sixPoints() {
    // Point i sits at kTestStart + i s and moves 0.0001° north and west per step, so point 5 ends
    // at 50.0005, -2.5005, which the extent below repeats.
    std::vector<TrackPoint> points;
    for (int i = 0; i < 6; ++i) {
        TrackPoint p{};
        p.timeMs = kTestStart + 1000 * i;
        p.latitude = 50.0 + 0.0001 * i;
        p.longitude = -2.5 - 0.0001 * i;
        p.altitude = 1.5 * i;
        // Every point reports 36 except index 2, which reports 5.0.
        p.speed = i == 2 ? 5.0 : 36.0;
        p.status = 1;
        points.push_back(p);
    }
    FileDataFlags flags = deviceSpeedFlags();
    flags.hasSpeedAccuracy = true;
    Session session = SessionBuilder().file(1000, flags).preparedSegment(points).take();
    session.analysis.useDopplerSpeeds = true;
    // Clears every category first, so only 1 hour and Alpha 500 count as requested; other rows,
    // such as 30 min in setRows, stay unrequested.
    session.analysis.categoryRequested.fill(false);
    session.analysis.categoryRequested[kCategory1hour] = true;
    session.analysis.categoryRequested[kCategoryAlpha500] = true;
    session.identity.userName = "Jo & Tim";
    session.identity.deviceName = "";
    session.identity.firmware[0] = "1.0+b";
    session.timezoneHours = 2;
    // The extent is set by hand rather than computed: latitude 50.0 to 50.0005 and longitude
    // -2.5005 to -2.5 span points 0 to 5, and 5 s is first to last point.
    AnalysisExtent& extent = session.results.extent;
    extent.minLatitude = 50.0;
    extent.maxLatitude = 50.0005;
    extent.minLongitude = -2.5005;
    extent.maxLongitude = -2.5;
    extent.totalLengthKm = 0.05;
    extent.totalTimeSec = 5;
    return session;
}

// rank is 1-based and becomes column rank - 1, so rank 1 is the top row. endTimeMs is read from
// point endIndex, which must be within the session's points. speed1 and speed2 are set one below
// and one above speed: 36.0 gives 35 and 37.
inline void setRow(Session& session, int category, int rank, double speed, int endIndex, std::uint32_t durationMs,
            double error = 0.0, double error2 = 0.0) {
    BestRun& row = session.results.bestRuns.at(category, rank - 1);
    row.speed = speed;
    row.endIndex = endIndex;
    row.endTimeMs = session.points.all()[static_cast<std::size_t>(endIndex)].timeMs;
    row.durationMs = durationMs;
    row.error = error;
    row.error2 = error2;
    row.speed1 = speed - 1;
    row.speed2 = speed + 1;
}

// Each end index (0 to 5) refers to a sixPoints point, and 2 s fills ranks 1 and 2; rows left out
// keep whatever the session already held.
inline void setRows(Session& session) {
    setRow(session, kCategory100m, 1, 36.0, 4, 3000, 1.852);
    setRow(session, kCategory250m, 1, 10.0, 0, 1000);
    setRow(session, kCategory2s, 1, 37.04, 3, 2000, 0.3704);
    setRow(session, kCategory2s, 2, 18.52, 5, 2000);
    setRow(session, kCategory10s, 1, 36.0, 5, 4000, 0.926);
    setRow(session, kCategory30min, 1, 25.0, 4, 4000);  // not requested: only a projected item
    setRow(session, kCategory1hour, 1, 30.0, 5, 5000);
    setRow(session, kCategoryAlpha500, 1, 20.0, 2, 1000);
}

}  // namespace velarun::testing
