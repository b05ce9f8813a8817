#pragma once

#include "velarun/model/GateSetup.h"

namespace velarun {

enum class GateMode {
    None,          // too few gate points: the gate analysis does nothing
    StartFinish,   // start line, then finish line
    StartLine,     // start line, then a straight distance (also angle mode)
    BuoyCourse,    // in across side 0-2, the track length along the path, never out across side 1-3
    SeveralGates,  // gate 1, gate 2, ... in order
};

GateMode gateModeOf(const GateSetup& gates);

inline bool isCourseMode(GateMode mode) { return mode == GateMode::BuoyCourse || mode == GateMode::SeveralGates; }

// Whether points 2 and 3 form an entry gate to be crossed before the start.
inline bool hasEntryGate(const GateSetup& gates) { return gates.entryGate && gates.gatePointCount == 4; }

}  // namespace velarun
