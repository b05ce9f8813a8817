#pragma once

#include "velarun/analysis/RunSearch.h"

namespace velarun {

// The search the analysis uses: the same candidates and picks as the reference search, in time
// that grows with the number of points but not with the window. Candidates carry estimated speeds
// with bounds (FastMeasure); a pick measures exactly only the candidates whose bounds reach the
// best one, so the picked runs hold the values the reference search gives.
class FastRunSearch : public RunSearch {
public:
    CollectOutcome collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                     std::vector<Candidate>& candidates) override;
    std::optional<PickedRun> PickBestRun(const RunContext& ctx, int category, CandidateSet& candidates,
                                         const std::vector<TakenRun>& taken) override;
};

}  // namespace velarun
