/*
 * Anchors the gate plane at the midpoint of gate points 0 and 1, scaled at that latitude.
 */
#include "velarun/analysis/gates/GatePlane.h"

namespace velarun {

GatePlane::GatePlane(const GateSetup& gates, const CCruncher& cruncher)
    : anchorLatitude_((gates.latitude[0] + gates.latitude[1]) / 2),
      anchorLongitude_((gates.longitude[0] + gates.longitude[1]) / 2),
      scale_(cruncher.MetersPerDegree(anchorLatitude_)) {}

}  // namespace velarun
