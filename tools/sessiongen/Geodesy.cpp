#include "sessiongen/Geodesy.h"

#include <cmath>
#include <numbers>

namespace velarun::sessiongen {
namespace {

constexpr double kSemiMajorM = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricity2 = kFlattening * (2.0 - kFlattening);
constexpr double kSemiMinorM = kSemiMajorM * (1.0 - kFlattening);
constexpr double kSecondEccentricity2 = kEccentricity2 / (1.0 - kEccentricity2);
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

double primeVerticalRadius(double sinLat) {
    return kSemiMajorM / std::sqrt(1.0 - kEccentricity2 * sinLat * sinLat);
}

}  // namespace

Ecef geodeticToEcef(const Geodetic& position) {
    const double lat = position.latitudeDeg * kRadiansPerDegree;
    const double lon = position.longitudeDeg * kRadiansPerDegree;
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double n = primeVerticalRadius(sinLat);
    const double h = position.heightM;
    return {(n + h) * cosLat * std::cos(lon), (n + h) * cosLat * std::sin(lon),
            (n * (1.0 - kEccentricity2) + h) * sinLat};
}

Geodetic ecefToGeodetic(const Ecef& position) {
    // Bowring's iteration: two rounds reach far below a micrometre near the surface.
    const double p = std::hypot(position.x, position.y);
    double beta = std::atan2(position.z * kSemiMajorM, p * kSemiMinorM);
    double lat = 0.0;
    for (int round = 0; round < 3; ++round) {
        const double sinBeta = std::sin(beta);
        const double cosBeta = std::cos(beta);
        lat = std::atan2(position.z + kSecondEccentricity2 * kSemiMinorM * sinBeta * sinBeta * sinBeta,
                         p - kEccentricity2 * kSemiMajorM * cosBeta * cosBeta * cosBeta);
        beta = std::atan2((1.0 - kFlattening) * std::sin(lat), std::cos(lat));
    }
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double n = primeVerticalRadius(sinLat);
    // Height from the component along the normal: well conditioned at every latitude.
    const double height = p * cosLat + position.z * sinLat - n * (1.0 - kEccentricity2 * sinLat * sinLat);
    return {lat / kRadiansPerDegree, std::atan2(position.y, position.x) / kRadiansPerDegree, height};
}

double distance(const Ecef& a, const Ecef& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

LocalFrame::LocalFrame(double originLatitudeDeg, double originLongitudeDeg)
    : origin_(geodeticToEcef({originLatitudeDeg, originLongitudeDeg, 0.0})),
      sinLat_(std::sin(originLatitudeDeg * kRadiansPerDegree)),
      cosLat_(std::cos(originLatitudeDeg * kRadiansPerDegree)),
      sinLon_(std::sin(originLongitudeDeg * kRadiansPerDegree)),
      cosLon_(std::cos(originLongitudeDeg * kRadiansPerDegree)) {}

Ecef LocalFrame::toEcef(double eastM, double northM) const {
    return {origin_.x - sinLon_ * eastM - sinLat_ * cosLon_ * northM,
            origin_.y + cosLon_ * eastM - sinLat_ * sinLon_ * northM, origin_.z + cosLat_ * northM};
}

Geodetic LocalFrame::toGeodetic(double eastM, double northM) const {
    Geodetic surface = ecefToGeodetic(toEcef(eastM, northM));
    surface.heightM = 0.0;
    return surface;
}

double LocalFrame::courseAt(const Geodetic& place, double planeHeadingRad) const {
    const double east = std::sin(planeHeadingRad);
    const double north = std::cos(planeHeadingRad);
    // The direction in earth-centred axes ...
    const double dx = -sinLon_ * east - sinLat_ * cosLon_ * north;
    const double dy = cosLon_ * east - sinLat_ * sinLon_ * north;
    const double dz = cosLat_ * north;
    // ... seen in the east and north axes of the place.
    const double lat = place.latitudeDeg * kRadiansPerDegree;
    const double lon = place.longitudeDeg * kRadiansPerDegree;
    const double sinLat = std::sin(lat), cosLat = std::cos(lat), sinLon = std::sin(lon), cosLon = std::cos(lon);
    const double localEast = -sinLon * dx + cosLon * dy;
    const double localNorth = -sinLat * cosLon * dx - sinLat * sinLon * dy + cosLat * dz;
    double degrees = std::atan2(localEast, localNorth) / kRadiansPerDegree;
    if (degrees < 0.0) degrees += 360.0;
    return degrees >= 360.0 ? 0.0 : degrees;
}

}  // namespace velarun::sessiongen
