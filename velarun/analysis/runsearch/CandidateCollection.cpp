/*
 * Builds and checks the candidate list that collectFromStarts fills. The list starts with room for
 * one block and grows by doubling. Each measured run becomes a candidate that records its start
 * index. Two tests say whether a start still has a full category window ahead and whether a
 * candidate collides with a run already taken. A memory failure is reported as false instead of
 * being thrown.
 */
#include "velarun/analysis/runsearch/CandidateCollection.h"

#include <algorithm>
#include <new>

namespace velarun {

namespace {

constexpr std::size_t kCandidateBlock = 1000;

}  // namespace

bool startCandidateList(CandidateList& candidates) {
    try {
        candidates.reserve(kCandidateBlock);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Only called on a full list: capacity 0 grows to 1000, 1000 to 2000, then 2000 to 4000.
bool appendGrowing(CandidateList& candidates, const Candidate& run) {
    try {
        // Whole blocks, doubling: a list of every start of a long session is copied only a few
        // times on its way.
        candidates.reserve(std::max(candidates.capacity() * 2, candidates.capacity() + kCandidateBlock));
    } catch (const std::bad_alloc&) {
        return false;
    }
    candidates.push_back(run);
    return true;
}

bool noFullWindowLeft(const RunContext& ctx, int category, std::int64_t startMs) {
    if (category == kCategory1hour || category == kCategory12hours || category == kCategoryUserDuration) {
        const double window = ctx.settings.categoryWindow[static_cast<std::size_t>(category)];
        // The window is in seconds: a 3600 s window from startMs 10,000,000 needs lastTimeMs of at
        // least 13,600,000.
        return static_cast<double>(startMs) + window * 1000 > static_cast<double>(ctx.lastTimeMs);
    }
    // No 24-hour result for less than an hour of data.
    return category == kCategory24hours && ctx.lastTimeMs - ctx.firstTimeMs < 3600000;
}

Candidate candidateOf(const RunContext& ctx, const MeasuredRun& run, std::size_t start) {
    return {run.speed,
            run.length,
            static_cast<std::uint32_t>(run.endIndex),
            run.durationMs,
            0.0f,
            static_cast<std::uint32_t>(start),
            ctx.points[run.endIndex].timeMs};
}

MeasureResult measureCandidate(const RunContext& ctx, std::size_t& position, int category, std::size_t segmentEnd,
                               const RunOptions& options, Candidate& run) {
    // Kept before the call, because MeasureRun moves position to where its walk stopped.
    const std::size_t start = position;
    MeasuredRun measured;
    const MeasureResult result = MeasureRun(ctx, position, category, segmentEnd, options, measured);
    run = candidateOf(ctx, measured, start);
    return result;
}

bool overlapsTakenRun(const Candidate& candidate, std::int64_t endMs, const TakenRun& run) {
    const std::int64_t startMs = endMs - candidate.durationMs;
    const std::int64_t takenStartMs = run.endTimeMs - run.durationMs;
    // Identical runs of zero duration count as overlapping because the strict test below misses
    // them. Runs that only touch end to start do not overlap, while touching the taken run's leg
    // does.
    if (startMs == takenStartMs && endMs == run.endTimeMs) return true;
    if (takenStartMs < endMs && startMs < run.endTimeMs) return true;
    return run.hasLeg && endMs >= run.legStartMs && run.legEndMs >= startMs;
}

}  // namespace velarun
