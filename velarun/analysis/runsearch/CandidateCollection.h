#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "velarun/analysis/Categories.h"
#include "velarun/analysis/runsearch/MeasureRun.h"
#include "velarun/analysis/runsearch/RunSearch.h"

namespace velarun {

// Starts an empty list with room for its first block of candidates; false when memory ran out.
bool startCandidateList(CandidateList& candidates);
// Appends a candidate to a full list, growing it in blocks; false when memory ran out.
bool appendGrowing(CandidateList& candidates, const Candidate& run);
// Appends a candidate; false when memory ran out. Inline where there is room, as there mostly is.
inline bool appendCandidate(CandidateList& candidates, const Candidate& run) {
    if (candidates.size() == candidates.capacity()) return appendGrowing(candidates, run);
    candidates.push_back(run);
    return true;
}
// No full window of the category remains after a start point at `startMs`.
bool noFullWindowLeft(const RunContext& ctx, int category, std::int64_t startMs);
// The candidate that one measured run gives.
Candidate candidateOf(const RunContext& ctx, const MeasuredRun& run, std::size_t start);
// MeasureRun from `position`, as a candidate.
MeasureResult measureCandidate(const RunContext& ctx, std::size_t& position, int category, std::size_t segmentEnd,
                               const RunOptions& options, Candidate& run);
// A candidate that ends at `endMs` overlaps the taken run or touches its leg.
bool overlapsTakenRun(const Candidate& candidate, std::int64_t endMs, const TakenRun& run);

// The start points as the point records tell them.
struct PointStarts {
    const RunContext& ctx;

    bool canStart(std::size_t s) const { return CanStartRun(ctx, static_cast<std::int64_t>(s)); }
    std::int64_t timeMs(std::size_t s) const { return ctx.points[s].timeMs; }
};

// The collection every search shares. Each point of the segment where a run may start
// (`starts.canStart`) is, in order, measured by `measure(position, run)`: it measures from
// `position`, leaves there the point where the walk stopped and returns the result. A start
// that failed at point k resumes after k.
template <typename Starts, typename Measure>
CollectOutcome collectFromStarts(const RunContext& ctx, int category, const SegmentRange& segment,
                                 CandidateList& candidates, const Starts& starts, Measure&& measure) {
    candidates.clear();
    if (!startCandidateList(candidates)) return CollectOutcome::OutOfMemoryFirst;
    // With positional speeds the first point has no speed and the second no acceleration.
    for (std::size_t s = segment.first + (ctx.deviceSpeeds() ? 1 : 2); s < segment.end; ++s) {
        if (!starts.canStart(s)) continue;
        if (noFullWindowLeft(ctx, category, starts.timeMs(s))) break;
        std::size_t position = std::max<std::size_t>(s, 1);
        // Measured in place where the list has room (a copy of a candidate just written stalls
        // the processor), else aside.
        const bool room = candidates.size() < candidates.capacity();
        Candidate aside;
        Candidate& run = room ? candidates.emplace_back() : aside;
        const MeasureResult result = measure(position, run);
        bool store = result == MeasureResult::Found;
        if (result == MeasureResult::NoRun || result == MeasureResult::FoundAtSegmentEnd) s = position;
        if (category == kCategory24hours && result != MeasureResult::Found)
            store = s + 1 >= segment.end || result == MeasureResult::FoundAtSegmentEnd;
        if (room) {
            if (!store) candidates.pop_back();
        } else if (store && !appendCandidate(candidates, run)) {
            return CollectOutcome::OutOfMemoryGrowing;
        }
    }
    return CollectOutcome::Collected;
}

}  // namespace velarun
