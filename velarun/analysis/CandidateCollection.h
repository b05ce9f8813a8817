#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "velarun/analysis/Categories.h"
#include "velarun/analysis/MeasureRun.h"
#include "velarun/analysis/RunSearch.h"

namespace velarun {

// Starts an empty list with room for its first block of candidates; false when memory ran out.
bool startCandidateList(std::vector<Candidate>& candidates);
// Appends a candidate, growing the list in blocks; false when memory ran out.
bool appendCandidate(std::vector<Candidate>& candidates, const Candidate& run);
// No full window of the category remains after the start point.
bool noFullWindowLeft(const RunContext& ctx, int category, std::size_t s);
// The candidate that one measured run gives.
Candidate candidateOf(const MeasuredRun& run, std::size_t start);
// MeasureRun from `position`, as a candidate.
MeasureResult measureCandidate(const RunContext& ctx, std::size_t& position, int category, std::size_t segmentEnd,
                               const RunOptions& options, Candidate& run);
// A candidate that ends at `endMs` overlaps the taken run or touches its leg.
bool overlapsTakenRun(const Candidate& candidate, std::int64_t endMs, const TakenRun& run);

// The collection every search shares. Each point of the segment where a run may start is, in
// order, measured by `measure(position, run)`: it measures from `position`, leaves there the
// point where the walk stopped and returns the result. A start that failed at point k resumes
// after k.
template <typename Measure>
CollectOutcome collectFromStarts(const RunContext& ctx, int category, const SegmentRange& segment,
                                 std::vector<Candidate>& candidates, Measure&& measure) {
    candidates.clear();
    if (!startCandidateList(candidates)) return CollectOutcome::OutOfMemoryFirst;
    // With positional speeds the first point has no speed and the second no acceleration.
    for (std::size_t s = segment.first + (ctx.deviceSpeeds() ? 1 : 2); s < segment.end; ++s) {
        if (!CanStartRun(ctx, static_cast<std::int64_t>(s))) continue;
        if (noFullWindowLeft(ctx, category, s)) break;
        std::size_t position = std::max<std::size_t>(s, 1);
        Candidate run;
        const MeasureResult result = measure(position, run);
        bool store = result == MeasureResult::Found;
        if (result == MeasureResult::NoRun || result == MeasureResult::FoundAtSegmentEnd) s = position;
        if (category == kCategory24hours && result != MeasureResult::Found)
            store = s + 1 >= segment.end || result == MeasureResult::FoundAtSegmentEnd;
        if (store && !appendCandidate(candidates, run)) return CollectOutcome::OutOfMemoryGrowing;
    }
    return CollectOutcome::Collected;
}

}  // namespace velarun
