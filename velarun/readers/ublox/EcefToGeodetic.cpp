/*
 * Converts earth-centred coordinates to WGS 84 latitude, longitude and height using Bowring's
 * one-step formula with fixed ellipsoid constants, and returns degrees and metres.
 */
#include "velarun/readers/ublox/EcefToGeodetic.h"

#include <cmath>

namespace velarun {

namespace {

constexpr double kSemiMajor = 6378137.0;
constexpr double kSemiMinor = 6356752.314245179;
constexpr double kSecondEccentricityTerm = 42841.31151331382;  // e'^2 * b
constexpr double kFirstEccentricityTerm = 42697.672707180056;  // e^2 * a
constexpr double kEccentricitySquared = 0.00669437999014133;
constexpr double kDegreesPerRadian = 57.29577950560105;

}  // namespace

GeodeticPosition ecefToGeodetic(double x, double y, double z) {
    // p is the distance from the polar axis.
    const double p = std::sqrt(x * x + y * y);
    const double longitude = std::atan2(y, x);
    // theta is Bowring's auxiliary angle, from z and p scaled by the two semi-axes.
    const double theta = std::atan2(z * kSemiMajor, p * kSemiMinor);
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    // Latitude is one Bowring correction of that angle, using the eccentricity terms weighted by
    // the cubed sine and cosine.
    const double latitude = std::atan2(z + kSecondEccentricityTerm * (sinTheta * sinTheta * sinTheta),
                                       p - kFirstEccentricityTerm * (cosTheta * cosTheta * cosTheta));
    const double sinLatitude = std::sin(latitude);
    // Height is the distance along the normal, p / cos(latitude), minus the prime vertical radius
    // a / sqrt(1 - e^2 sin^2 latitude).
    const double altitude =
        p / std::cos(latitude) - kSemiMajor / std::sqrt(1.0 - kEccentricitySquared * sinLatitude * sinLatitude);
    return {latitude * kDegreesPerRadian, longitude * kDegreesPerRadian, altitude};
}

}  // namespace velarun
