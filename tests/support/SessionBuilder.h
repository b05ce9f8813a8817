#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/Session.h"

namespace velarun::testing {

// One stretch of a made-up track: `ms` later the point lies `kmh` × time further along
// `course` (degrees from north) and reports that speed and course.
struct TrackStep {
    std::int64_t ms;
    double kmh;
    double course = 90.0;
};

// n equal steps.
inline std::vector<TrackStep> steady(int n, std::int64_t ms, double kmh, double course = 90.0) {
    return std::vector<TrackStep>(static_cast<std::size_t>(n), TrackStep{ms, kmh, course});
}

inline std::vector<TrackStep> operator+(std::vector<TrackStep> a, const std::vector<TrackStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// 2023-11-14 22:13:20 UTC: where the tests' sessions start.
inline constexpr std::int64_t kTestStart = 1700000000000;

// File flags of a logger with device speeds and nothing to filter on.
inline FileDataFlags deviceSpeedFlags() {
    FileDataFlags flags;
    flags.hasDeviceSpeed = true;
    return flags;
}

// Builds sessions point by point, the way the loader leaves them: every file and segment
// selected, times in ms, positions dead-reckoned on a local plane.
class SessionBuilder {
public:
    // Starts a new file; later segments belong to it.
    SessionBuilder& file(std::int32_t intervalMs, FileDataFlags flags = deviceSpeedFlags(),
                         SourceFormat format = SourceFormat::Nmea, std::string path = "") {
        const int index = session_.fileCount++;
        session_.filePaths.push_back(path.empty() ? "/data/track" + std::to_string(index + 1) + ".nmea" : path);
        session_.fileFlags.push_back(flags);
        session_.sampleIntervalMs.push_back(intervalMs);
        session_.fileFormats.push_back(format);
        session_.format = format;
        session_.trackInfos.push_back({index, "track"});
        session_.selectedFiles.push_back(index);
        if (flags.hasSpeedAccuracy) session_.hasSpeedAccuracy = true;
        return *this;
    }

    // A segment that starts at the given time and place with the first step's speed.
    SessionBuilder& segment(std::int64_t startMs, const std::vector<TrackStep>& steps, double latitude = 50.0,
                            double longitude = 8.0) {
        TrackPoint point{};
        point.timeMs = startMs;
        point.latitude = latitude;
        point.longitude = longitude;
        point.groundSpeed = steps.empty() ? 0.0 : steps.front().kmh;
        point.course = steps.empty() ? 0.0 : steps.front().course;
        point.fixScore = 43;
        point.satsUsed = 8;
        std::vector<TrackPoint> points{point};
        const CCruncher cruncher;
        for (const TrackStep& step : steps) {
            const DegreeLengths scale = cruncher.MetersPerDegree(point.latitude);
            const double metres = step.kmh / 3.6 * static_cast<double>(step.ms) / 1000;
            const double c = step.course * 3.14159265358979323846 / 180;
            point.latitude += metres * std::cos(c) / scale.latitude;
            point.longitude += metres * std::sin(c) / scale.longitude;
            point.timeMs += step.ms;
            point.groundSpeed = step.kmh;
            point.course = step.course;
            points.push_back(point);
        }
        return preparedSegment(points);
    }

    // A segment of prepared points.
    SessionBuilder& preparedSegment(const std::vector<TrackPoint>& points) {
        const std::size_t first = session_.points.size();
        session_.points.reserve(first + points.size() + 1);
        for (std::size_t k = 0; k < points.size(); ++k) session_.points[first + k] = points[k];
        session_.points.setSize(first + points.size());
        const int fileIndex = session_.fileCount - 1;
        session_.segments.push_back({"segment", fileIndex, static_cast<int>(points.size()), fileIndex});
        session_.selectedSegments.push_back(static_cast<int>(session_.segments.size()) - 1);
        return *this;
    }

    // Applies a change to the points added so far.
    template <typename Change>
    SessionBuilder& change(std::size_t index, Change change) {
        change(session_.points[index]);
        return *this;
    }

    Session take() { return std::move(session_); }

private:
    Session session_;
};

// One file, one segment from kTestStart, with only the given categories requested (and the
// maximum, which is always searched).
inline Session oneFileSession(const std::vector<TrackStep>& steps, std::initializer_list<int> categories,
                              bool deviceSpeeds = true, std::int32_t intervalMs = 1000) {
    Session session = SessionBuilder()
                          .file(intervalMs, deviceSpeeds ? deviceSpeedFlags() : FileDataFlags{})
                          .segment(kTestStart, steps)
                          .take();
    session.analysis.useDopplerSpeeds = deviceSpeeds;
    session.analysis.categoryRequested.fill(false);
    for (int c : categories) session.analysis.categoryRequested[static_cast<std::size_t>(c)] = true;
    return session;
}

}  // namespace velarun::testing
