#pragma once

#include <array>
#include <vector>

#include "velarun/model/Session.h"

namespace velarun {

inline constexpr int kPolarBins = 180;  // 2 degrees each

// A velocity on the local plane, km/h.
struct PlaneVelocity {
    double east = 0.0;
    double north = 0.0;
};

// What the speed polar diagram shows: per selected segment the highest speed in each direction,
// and the wind estimated from the spread of all velocities.
struct PolarData {
    std::vector<std::array<double, kPolarBins>> bins;  // km/h, per selected segment
    std::vector<int> pointsPerSegment;
    double maximumSpeed = 0.0;  // km/h
    PlaneVelocity fastest;
    bool hasCurrent = false;  // a point is marked and has a direction
    PlaneVelocity current;
    double currentSpeed = 0.0;  // km/h
    int windDirection = 0;      // compass degrees
};

// Collects the directions and estimates the wind.
PolarData preparePolarData(const Session& session);

// The principal axes of a set of velocities: the right singular vectors of the n × 2 matrix of
// them, by decreasing singular value, one per row (east, north), so that the direction of row 0
// is the axis the rider sailed along; the identity when all values are equal.
struct AxisFrame {
    double v[2][2] = {{1.0, 0.0}, {0.0, 1.0}};
};
AxisFrame principalAxes(const std::vector<PlaneVelocity>& velocities);

// Wind direction (compass degrees) across the principal axis, on the side away from the fastest
// velocity.
int estimateWind(const AxisFrame& axes, const PlaneVelocity& fastest);

// Compass course of the current point (or of the fastest one) and its velocity made good along
// the wind: -cos(course - wind) × its speed (km/h).
struct CourseAgainstWind {
    double course = 0.0;
    double upDown = 0.0;
    double speed = 0.0;  // km/h: the current point's, or the maximum
    int angleToWind = 0;  // 0 to 180 degrees
};
CourseAgainstWind courseAgainstWind(const PolarData& data);

// Direction angle (degrees, counter-clockwise from east) of a velocity.
double directionAngle(const PlaneVelocity& v);

}  // namespace velarun
