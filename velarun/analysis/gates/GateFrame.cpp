#include "velarun/analysis/gates/GateFrame.h"

#include <cmath>

#include "velarun/analysis/AnalysisConstants.h"

namespace velarun {

namespace {

// In angle mode the gate width holds the opening angle; the lines are then 40 m wide.
constexpr double kAngleModeWidth = 40.0;

// Whether a point lies in the sector of radius r at a corner, between the axis and the axis
// turned outward (`side` +1 or -1 along q) by the half angle.
bool insideSector(const Corridor& c, PlaneVector corner, double side, PlaneVector position) {
    const PlaneVector v = position - corner;
    if (std::sqrt(v.east * v.east + v.north * v.north) > c.radius) return false;
    const double angle = std::atan2(side * dot(v, c.q), dot(v, c.u));
    return angle >= 0.0 && angle <= c.halfAngle;
}

}  // namespace

bool insideCorridor(const Corridor& c, PlaneVector position) {
    const PlaneVector r = position - c.centre;
    const double across = r.east * c.u.north - r.north * c.u.east;
    const double along = r.east * c.u.east + r.north * c.u.north;
    if (std::fabs(across) <= c.width / 2 && std::fabs(along) <= c.length / 2) return true;
    if (!c.angleMode) return false;
    const PlaneVector startMiddle = c.centre - (c.length / 2) * c.u;
    return insideSector(c, startMiddle + (c.width / 2) * c.q, 1.0, position) ||
           insideSector(c, startMiddle - (c.width / 2) * c.q, -1.0, position);
}

GateFrame::GateFrame(const GateSetup& gates, const CCruncher& cruncher) : plane_(gates, cruncher) {
    const PlaneVector p0 = plane_.gatePoint(gates, 0);
    const PlaneVector d = plane_.between(gates, 0, 1);
    axisLength_ = std::sqrt(d.east * d.east + d.north * d.north);
    if (axisLength_ > 0.0) u_ = {d.east / axisLength_, d.north / axisLength_};
    q_ = {u_.north, -u_.east};
    angleMode_ = gates.gateWidth < 0.0;
    width_ = angleMode_ ? kAngleModeWidth : gates.gateWidth;
    openingAngle_ = std::fabs(gates.gateWidth);
    length_ = std::fabs(gates.trackLength);
    // In start-line and angle mode the start line passes through point 0.
    if (gates.trackLength <= 0.0 || angleMode_) centre_ = p0 + (length_ / 2) * u_;
}

Corridor GateFrame::corridor(PlaneVector centre, double length) const {
    return {centre, u_,         q_,      width_,
            length, angleMode_, length_, openingAngle_ / 2 * analysis_constants::kDegreesToRadians};
}

}  // namespace velarun
