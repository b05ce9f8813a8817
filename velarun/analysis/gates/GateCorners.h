#pragma once

#include <array>
#include <string>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/GateSetup.h"

namespace velarun {

struct GatePosition {
    double latitude = 0.0;
    double longitude = 0.0;
};

// The corners of the start and finish pair's rectangle: c0 and c1 on the start line, c2 and c3
// on the finish line (the set-up must hold at least two gate points).
std::array<GatePosition, 4> gateCorners(const GateSetup& gates, const CCruncher& cruncher);

// The text of "Show Buoy Positions": the corners, then any further gate points; empty with
// fewer than two gate points.
std::string buoyPositionsText(const GateSetup& gates, const CCruncher& cruncher);

}  // namespace velarun
