/*
 * Collects a gate analysis's facts for a result document: the rank-1 gate run's average and
 * maximum speed, the gate IDs and the crossing instants.
 */
#include "velarun/export/upload/GatePassesOf.h"

#include "velarun/analysis/Categories.h"

namespace velarun {

std::optional<GatePasses> gatePassesOf(const Session& session, const GateAnalysisOutcome& outcome) {
    const BestRun& best = session.results.bestRuns.at(kCategoryGates, 0);
    if (!outcome.ran || best.empty() || outcome.crossingInstants.empty()) return std::nullopt;
    GatePasses passes;
    passes.averageSpeedKmh = best.speed;
    passes.maxSpeedKmh = gateRunMaxSpeed(session, best.endIndex, best.durationMs);
    // Each gate has two gate points, so 6 points give 3 IDs; gateIds must hold at least that many.
    const int gates = session.gates.gatePointCount / 2;
    passes.gateIds.assign(session.gates.gateIds.begin(), session.gates.gateIds.begin() + gates);
    passes.crossingTimesMs = outcome.crossingInstants;
    passes.crossingId = session.gates.crossingId;
    return passes;
}

}  // namespace velarun
