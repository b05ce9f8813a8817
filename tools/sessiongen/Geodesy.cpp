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

namespace {

// A place on the ellipsoid with the sines and cosines of its latitude and longitude, which
// the course needs as well.
struct SurfacePlace {
    double latitudeRad;
    double longitudeRad;
    double sinLat, cosLat, sinLon, cosLon;
    double heightM;
};

// Bowring's iteration, carried by unit vectors instead of angles so that a round costs no
// trigonometry; two rounds reach far below a micrometre near the surface.
SurfacePlace surfacePlaceOf(const Ecef& position) {
    const double p = std::sqrt(position.x * position.x + position.y * position.y);
    double sinBeta = position.z * kSemiMajorM;
    double cosBeta = p * kSemiMinorM;
    double numerator = 0.0;
    double denominator = 0.0;
    for (int round = 0; round < 2; ++round) {
        const double norm = std::sqrt(sinBeta * sinBeta + cosBeta * cosBeta);
        sinBeta /= norm;
        cosBeta /= norm;
        numerator = position.z + kSecondEccentricity2 * kSemiMinorM * sinBeta * sinBeta * sinBeta;
        denominator = p - kEccentricity2 * kSemiMajorM * cosBeta * cosBeta * cosBeta;
        // The reduced latitude of the new estimate: tan beta = (1 - f) tan phi.
        sinBeta = (1.0 - kFlattening) * numerator;
        cosBeta = denominator;
    }
    SurfacePlace place;
    const double norm = std::sqrt(numerator * numerator + denominator * denominator);
    place.sinLat = numerator / norm;
    place.cosLat = denominator / norm;
    place.latitudeRad = std::atan2(numerator, denominator);
    place.longitudeRad = std::atan2(position.y, position.x);
    place.cosLon = p > 0.0 ? position.x / p : 1.0;
    place.sinLon = p > 0.0 ? position.y / p : 0.0;
    const double n = primeVerticalRadius(place.sinLat);
    // Height from the component along the normal: well conditioned at every latitude.
    place.heightM = p * place.cosLat + position.z * place.sinLat - n * (1.0 - kEccentricity2 * place.sinLat * place.sinLat);
    return place;
}

}  // namespace

Geodetic ecefToGeodetic(const Ecef& position) {
    const SurfacePlace place = surfacePlaceOf(position);
    return {place.latitudeRad / kRadiansPerDegree, place.longitudeRad / kRadiansPerDegree, place.heightM};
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

PlaceAndCourse LocalFrame::placeAndCourse(double eastM, double northM, double planeHeadingRad) const {
    const SurfacePlace place = surfacePlaceOf(toEcef(eastM, northM));
    // The direction of motion in earth-centred axes ...
    const double east = std::sin(planeHeadingRad);
    const double north = std::cos(planeHeadingRad);
    const double dx = -sinLon_ * east - sinLat_ * cosLon_ * north;
    const double dy = cosLon_ * east - sinLat_ * sinLon_ * north;
    const double dz = cosLat_ * north;
    // ... seen in the east and north axes of the place: away from the origin the plane's
    // north is no longer the local north.
    const double localEast = -place.sinLon * dx + place.cosLon * dy;
    const double localNorth = -place.sinLat * place.cosLon * dx - place.sinLat * place.sinLon * dy + place.cosLat * dz;
    double course = std::atan2(localEast, localNorth) / kRadiansPerDegree;
    if (course < 0.0) course += 360.0;
    if (course >= 360.0) course = 0.0;
    return {{place.latitudeRad / kRadiansPerDegree, place.longitudeRad / kRadiansPerDegree, 0.0}, course};
}

}  // namespace velarun::sessiongen
