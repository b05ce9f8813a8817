#pragma once

#include <optional>

#include "velarun/analysis/gates/GateAnalysis.h"
#include "velarun/export/upload/ResultDocument.h"

namespace velarun {

// The gate part's facts from a gate analysis: its rank-1 row of category 0 and its crossing
// record. Nothing when it found no pass.
std::optional<GatePasses> gatePassesOf(const Session& session, const GateAnalysisOutcome& outcome);

}  // namespace velarun
