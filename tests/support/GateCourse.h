#pragma once

#include <vector>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/gates/GateAnalysis.h"

namespace velarun::testing {

// Gate tests lay their courses out in metres east and north of one place; the tracks start
// `kTrackStartEast` metres east of it and head east unless told otherwise.
inline constexpr double kCourseLatitude = 50.0;
inline constexpr double kCourseLongitude = 8.0;
inline constexpr double kTrackStartEast = 10.0;

inline double latitudeAt(double north) {
    return kCourseLatitude + north / CCruncher().MetersPerDegree(kCourseLatitude).latitude;
}
inline double longitudeAt(double east) {
    return kCourseLongitude + east / CCruncher().MetersPerDegree(kCourseLatitude).longitude;
}

// Gate points given as (east, north) in metres.
struct CoursePoint {
    double east;
    double north;
};

inline GateSetup gatesAt(const std::vector<CoursePoint>& points, double trackLength, double width) {
    GateSetup gates;
    for (std::size_t k = 0; k < points.size(); ++k) {
        gates.latitude[k] = latitudeAt(points[k].north);
        gates.longitude[k] = longitudeAt(points[k].east);
    }
    gates.gatePointCount = static_cast<int>(points.size());
    gates.trackLength = trackLength;
    gates.gateWidth = width;
    gates.gateIds.fill(-1);
    return gates;
}

// A file with one segment from kTestStart that starts at `startEast`.
inline SessionBuilder& addTrack(SessionBuilder& builder, const std::vector<TrackStep>& steps, std::int32_t intervalMs,
                                const std::string& path = "", double startEast = kTrackStartEast) {
    return builder.file(intervalMs, deviceSpeedFlags(), SourceFormat::Nmea, path)
        .segment(kTestStart, steps, kCourseLatitude, longitudeAt(startEast));
}

// The speed pass as the program runs it, then the gate analysis, in the gates category.
inline GateAnalysisOutcome analyseGates(Session& session, ScriptedUserInterface& ui, bool withReport = false,
                                        const AppSettings& app = {}) {
    session.analysis.currentCategory = kCategoryGates;
    analyse(session, app, app.maxRows);
    return AnalyseGates(session, app, app.maxRows, ui, withReport);
}

}  // namespace velarun::testing
