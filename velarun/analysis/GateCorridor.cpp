/*
 * Sets up a flat metric frame around the first gate line and tests offsets against the rectangle
 * it spans. firstGateFrame centres the frame between the first two gate points and converts
 * degrees to metres with the cruncher's metres per degree at that latitude. It also stores the
 * line's unit axis and length. insideGateCorridor then takes east and north offsets made with that
 * frame's eastOf and northOf.
 */
#include "velarun/analysis/GateCorridor.h"

#include <cmath>

namespace velarun {

namespace {

// In angle mode the gate width holds the opening angle; the lines are then 40 m wide.
constexpr double kAngleModeWidth = 40.0;

}  // namespace

std::optional<GateFrame> firstGateFrame(const GateSetup& gates, const CCruncher& cruncher) {
    if (gates.gatePointCount < 2) return std::nullopt;
    GateFrame frame;
    frame.originLatitude = (gates.latitude[0] + gates.latitude[1]) / 2;
    frame.originLongitude = (gates.longitude[0] + gates.longitude[1]) / 2;
    frame.scale = cruncher.MetersPerDegree(frame.originLatitude);
    // Both components are in metres, scaled at the midpoint's latitude.
    const double east = (gates.longitude[1] - gates.longitude[0]) * frame.scale.longitude;
    const double north = (gates.latitude[1] - gates.latitude[0]) * frame.scale.latitude;
    frame.length = std::sqrt(east * east + north * north);
    if (frame.length > 0.0) {
        frame.axisEast = east / frame.length;
        frame.axisNorth = north / frame.length;
    }
    // A negative gate width marks angle mode, where the corridor uses the fixed 40 m instead.
    frame.width = gates.gateWidth < 0.0 ? kAngleModeWidth : gates.gateWidth;
    return frame;
}

bool insideGateCorridor(const GateFrame& frame, double east, double north) {
    // across is the offset perpendicular to the line and along is its projection onto it; with
    // axis (1, 0), the offset (3, 2) gives across -2 and along 3, which is inside for width 4 and
    // length 10.
    const double across = east * frame.axisNorth - north * frame.axisEast;
    const double along = east * frame.axisEast + north * frame.axisNorth;
    return std::fabs(across) <= frame.width / 2 && std::fabs(along) <= frame.length / 2;
}

}  // namespace velarun
