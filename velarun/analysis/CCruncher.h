#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "velarun/model/AppSettings.h"
#include "velarun/model/FileDataFlags.h"
#include "velarun/model/Session.h"
#include "velarun/model/TrackPoint.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

struct EcefPosition {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The length of a degree of longitude and of latitude at some latitude, in metres.
struct DegreeLengths {
    double longitude = 0.0;
    double latitude = 0.0;
};

// Geometry, time splitting and the per-point routines of the analysis. Stateless: everything
// it works on is passed in.
class CCruncher {
public:
    virtual ~CCruncher() = default;

    // Earth-centred position of a geodetic one (degrees, metres); altitude only when asked.
    EcefPosition GeodeticToEcef(double latitude, double longitude, double altitude, bool withAltitude) const;
    // Metres per degree of longitude and of latitude at a latitude, for a local metric plane.
    DegreeLengths MetersPerDegree(double latitude) const;
    // UTC calendar fields of a time in ms (no time zone applied).
    CalendarTime SplitTime(std::int64_t timeMs) const;

    // Acceleration (m/s²) of the step that ends at point i of the segment starting at `first`;
    // nothing when it cannot be judged.
    std::optional<double> StepAcceleration(std::span<const TrackPoint> points, std::size_t i, std::size_t first,
                                           bool deviceSpeeds, bool filtersOn) const;
    // Whether a fix is kept out of the analysis because of its fix score.
    bool IsFixRejected(const FileDataFlags& flags, const TrackPoint& point) const;

    // The speed pass: status bits, positions, time steps, speeds and distances of the points of
    // the selected segments, with the extent and totals. False (changing nothing) when the
    // session has fewer than 2 points.
    bool ComputePosXYZSpeed(Session& session, const AppSettings& app) const;

    // Second derivatives M0..Mn of the natural cubic spline through the speeds of the n + 1
    // points (unit spacing). False when n <= 2 or there are too few points.
    bool SplineSecondDerivatives(std::span<const TrackPoint> points, std::vector<double>& secondDerivatives) const;
    // Mean speed (km/h) of the n + 1 points by the spline's integral; 0 when n <= 2.
    double SplineMeanSpeed(std::span<const TrackPoint> points) const;
};

// Straight distance (m) between two earth-centred positions; inline, as the searches ask it for
// many points of every run.
inline double ecefDistance(const EcefPosition& a, const EcefPosition& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
EcefPosition ecefOf(const TrackPoint& point);

}  // namespace velarun
