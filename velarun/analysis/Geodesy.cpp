/*
 * Ellipsoid geodesy for the cruncher, built on the shape constants of AnalysisConstants.
 * GeodeticToEcef and MetersPerDegree both derive the prime vertical radius N from w = 1 - e²
 * sin²φ. The remaining methods are thin wrappers that split timestamps and read a point's stored
 * ECEF coordinates.
 */
#include <cmath>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/CCruncher.h"

namespace velarun {

using namespace analysis_constants;

namespace {

// Radius of curvature in the prime vertical for 1 - e² sin²(phi).
double primeVerticalRadius(double w) { return w > 0.0 ? kSemiMajorAxis / std::sqrt(w) : kSemiMajorAxis; }

}  // namespace

EcefPosition CCruncher::GeodeticToEcef(double latitude, double longitude, double altitude, bool withAltitude) const {
    const double phi = latitude * kDegreesToRadians;
    const double lambda = longitude * kDegreesToRadians;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double n = primeVerticalRadius(1.0 - kEccentricitySquared * sinPhi * sinPhi);
    // Without altitude the point lies on the ellipsoid surface.
    const double h = withAltitude ? altitude : 0.0;
    // x and y use N + h along the equatorial plane, while z uses N(1 - e²) + h.
    return {(n + h) * cosPhi * std::cos(lambda), (n + h) * cosPhi * std::sin(lambda),
            (n * kOneMinusEccentricitySquared + h) * sinPhi};
}

DegreeLengths CCruncher::MetersPerDegree(double latitude) const {
    const double phi = latitude * kDegreesToRadians;
    const double sinPhi = std::sin(phi);
    const double w = 1.0 - kEccentricitySquared * sinPhi * sinPhi;
    const double n = primeVerticalRadius(w);
    // A degree of longitude is N cos φ times π/180; a degree of latitude is the meridian radius
    // N(1 - e²)/w times π/180.
    return {n * std::cos(phi) * kDegreesToRadians, n * kOneMinusEccentricitySquared / w * kDegreesToRadians};
}

CalendarTime CCruncher::SplitTime(std::int64_t timeMs) const { return calendarFromMs(timeMs); }

EcefPosition ecefOf(const TrackPoint& point) { return {point.ecefX, point.ecefY, point.ecefZ}; }

}  // namespace velarun
