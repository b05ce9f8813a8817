#pragma once

#include "velarun/analysis/gatefiles/GateFiles.h"

namespace velarun {

// "&Load Gates...": asks for a gate file and reads it, the text format when its type was chosen
// in the dialog. True when gates were read (the caller then runs the gate analysis).
bool LoadGates(GateSetup& gates, UserInterface& ui);

// "Save &Gates...": with at least two gate points, asks for a file name ("gtx" added when the
// name has no extension) and writes the gate file. True when it was written.
bool SaveGates(const GateSetup& gates, UserInterface& ui, const GateSavedHook& saved = {});

}  // namespace velarun
