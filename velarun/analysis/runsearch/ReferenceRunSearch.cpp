/*
 * Provides the reference run search. It indexes device-two candidates by end time, resets a
 * candidate set, and collects candidates by measuring a run from every point start. It then picks
 * the fastest run that is not rejected by the runs already taken. With two devices, a device-one
 * candidate counts only if device two has a candidate ending at the same time, and the pair scores
 * the mean of their speeds.
 */
#include <algorithm>

#include "velarun/analysis/runsearch/CandidateCollection.h"
#include "velarun/analysis/runsearch/MeasureRun.h"
#include "velarun/analysis/runsearch/RunSearch.h"

namespace velarun {

void CandidateSet::pairDevices() {
    device2ByEndTime.clear();
    // try_emplace keeps the first candidate for a repeated end time, so later duplicates are never
    // paired.
    for (std::size_t k = 0; k < device2.size(); ++k) device2ByEndTime.try_emplace(device2[k].endTimeMs, k);
}

void CandidateSet::startOver(bool bothDevices) {
    device1.clear();
    device2.clear();
    segment1 = segment2 = {};
    twoDevices = bothDevices;
    device2ByEndTime.clear();
    pickIndex.reset();
}

CollectOutcome ReferenceRunSearch::collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                                     CandidateList& candidates) {
    const RunOptions options = RunOptions::forCategory(ctx.settings, category);
    return collectFromStarts(ctx, category, segment, candidates, PointStarts{ctx},
                             [&](std::size_t& position, Candidate& run) {
        return measureCandidate(ctx, position, category, segment.end, options, run);
    });
}

std::optional<PickedRun> ReferenceRunSearch::PickBestRun(const RunContext& ctx, int category,
                                                         CandidateSet& candidates,
                                                         const std::vector<TakenRun>& taken) {
    (void)category;
    std::optional<PickedRun> best;
    double bestSpeed = 0.0;
    for (std::size_t k = 0; k < candidates.device1.size(); ++k) {
        const Candidate& candidate = candidates.device1[k];
        const std::int64_t endMs = ctx.points[candidate.endIndex].timeMs;
        std::optional<std::size_t> partner;
        double speed = candidate.speed;
        if (candidates.twoDevices) {
            const auto found = candidates.device2ByEndTime.find(endMs);
            // A run that lacks a device-two partner ending at the same time cannot be picked.
            if (found == candidates.device2ByEndTime.end()) continue;
            partner = found->second;
            speed = (candidate.speed + candidates.device2[found->second].speed) / 2;
        }
        // bestSpeed starts at 0, so speeds at or below 0 and NaN are never picked. Ties keep the
        // earlier candidate.
        if (!(speed > bestSpeed)) continue;
        // The scan over taken runs comes after the speed check, so only candidates that would
        // improve on the best are scanned.
        const bool rejected = std::any_of(taken.begin(), taken.end(), [&](const TakenRun& run) {
            return run.candidate == k || overlapsTakenRun(candidate, endMs, run);
        });
        if (rejected) continue;
        bestSpeed = speed;
        best = PickedRun{k, partner, speed};
    }
    return best;
}

}  // namespace velarun
