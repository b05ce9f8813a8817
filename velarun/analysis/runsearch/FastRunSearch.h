#pragma once

#include <memory>

#include "velarun/analysis/runsearch/RunSearch.h"

namespace velarun {

// The search the analysis uses: the same candidates and picks as the reference search, in time
// that grows with the number of points but not with the window. Candidates carry estimated speeds
// with bounds (FastMeasure); a pick measures exactly only the candidates whose bounds reach the
// best one, so the picked runs hold the values the reference search gives. What it learns of a
// segment is kept for the next category of the same pass.
class FastRunSearch : public RunSearch {
public:
    FastRunSearch();
    ~FastRunSearch() override;
    FastRunSearch(const FastRunSearch&) = delete;
    FastRunSearch& operator=(const FastRunSearch&) = delete;

    void startPass() override;
    CollectOutcome collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                     CandidateList& candidates) override;
    std::optional<PickedRun> PickBestRun(const RunContext& ctx, int category, CandidateSet& candidates,
                                         const std::vector<TakenRun>& taken) override;

private:
    struct Workspace;

    void measure(const RunContext& ctx, int category, const SegmentRange& segment, Candidate& candidate);
    // `taken` given: every candidate is a contender, the eligible ones are measured.
    std::optional<PickedRun> pickMeasured(const RunContext& ctx, int category, CandidateSet& candidates,
                                          const PickIndex* index, const std::vector<std::size_t>& contenders,
                                          double threshold, const std::vector<TakenRun>* taken = nullptr);

    std::unique_ptr<Workspace> work_;
};

}  // namespace velarun
