#pragma once

#include <optional>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/GateSetup.h"

namespace velarun {

// Local metric frame of the first gate line: origin at its midpoint, east and north in metres.
struct GateFrame {
    double originLatitude = 0.0;
    double originLongitude = 0.0;
    MetresPerDegree scale;
    double axisEast = 0.0;  // unit vector from gate point 0 to point 1 (0 for a zero-length line)
    double axisNorth = 0.0;
    double length = 0.0;  // metres between the two gate points
    double width = 0.0;   // corridor width in metres

    double eastOf(double longitude) const { return (longitude - originLongitude) * scale.longitude; }
    double northOf(double latitude) const { return (latitude - originLatitude) * scale.latitude; }
};

// The frame of the first two gate points; nothing with fewer than two.
std::optional<GateFrame> firstGateFrame(const GateSetup& gates, const CCruncher& cruncher);

// Whether an offset from the frame's origin lies in the corridor between the two gate points:
// within half the width of the axis and half the length of the origin.
bool insideGateCorridor(const GateFrame& frame, double east, double north);

}  // namespace velarun
