#pragma once

#include <numbers>

namespace velarun::sessiongen {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// WGS 84 geometry for the generator: the ideal trajectory is laid out in metres on the
// tangent plane of the origin and carried to latitude and longitude through earth-centred
// coordinates, so no error builds up however long the session is.

struct Ecef {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Geodetic {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    double heightM = 0.0;  // above the ellipsoid
};

Ecef geodeticToEcef(const Geodetic& position);
Geodetic ecefToGeodetic(const Ecef& position);
double distance(const Ecef& a, const Ecef& b);

struct PlaceAndCourse {
    Geodetic place;     // on the ellipsoid surface
    double courseDeg;   // 0 to 360, clockwise from the local true north
};

// East/north/up frame whose origin touches the ellipsoid at a given latitude and longitude.
class LocalFrame {
public:
    LocalFrame(double originLatitudeDeg, double originLongitudeDeg);

    Ecef toEcef(double eastM, double northM) const;
    // Latitude and longitude of a point of the tangent plane (its height is dropped: the
    // point is taken down the ellipsoid normal to the surface).
    Geodetic toGeodetic(double eastM, double northM) const;
    // The place of a point of the plane and the course over ground there of a motion whose
    // direction on the plane is planeHeadingRad.
    PlaceAndCourse placeAndCourse(double eastM, double northM, double planeHeadingRad) const;

private:
    Ecef origin_;
    double sinLat_, cosLat_, sinLon_, cosLon_;
};

}  // namespace velarun::sessiongen
