/*
 * Intersects a track step with a gate line on the local plane, both taken as closed segments.
 */
#include "velarun/analysis/gates/GateCrossing.h"

namespace velarun {

std::optional<double> crossingFraction(PlaneVector start, PlaneVector end, const GateLine& gate) {
    const PlaneVector r = end - start;
    const PlaneVector s = gate.to - gate.from;
    const double den = r.east * s.north - r.north * s.east;
    if (den == 0.0) return std::nullopt;
    const PlaneVector w = gate.from - start;
    // f runs along the step and g along the gate: step (0,0)-(10,0) and gate (4,-1)-(4,1) give den
    // 20, f 0.4 and g 0.5.
    const double f = (w.east * s.north - w.north * s.east) / den;
    const double g = (w.east * r.north - w.north * r.east) / den;
    if (f < 0.0 || f > 1.0 || g < 0.0 || g > 1.0) return std::nullopt;
    return f;
}

}  // namespace velarun
