#include "velarun/analysis/gates/GateMode.h"

namespace velarun {

GateMode gateModeOf(const GateSetup& gates) {
    const int points = gates.gatePointCount;
    if (points < 2 || (gates.multipleGates && points < 4)) return GateMode::None;
    if (gates.gateWidth == 0.0 || gates.multipleGates) {
        // A course needs two lines at least; with only a start and finish pair it gives nothing.
        if (points < 4) return GateMode::None;
        return points == 4 ? GateMode::BuoyCourse : GateMode::SeveralGates;
    }
    // A track length of 0 or less measures a distance from the start line, as does angle mode.
    if (gates.trackLength <= 0.0 || gates.gateWidth < 0.0) return GateMode::StartLine;
    return GateMode::StartFinish;
}

}  // namespace velarun
