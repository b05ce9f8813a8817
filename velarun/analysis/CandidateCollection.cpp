/*
 * Building blocks of the candidate search. The list grows in fixed blocks, with allocation failure
 * turned into false. A start is dropped once no full window fits after it. A MeasureRun result
 * becomes a candidate, and a candidate is tested against the runs already taken.
 */
#include "velarun/analysis/CandidateCollection.h"

#include <new>

namespace velarun {

namespace {

constexpr std::size_t kCandidateBlock = 1000;

}  // namespace

bool startCandidateList(std::vector<Candidate>& candidates) {
    try {
        candidates.reserve(kCandidateBlock);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool appendCandidate(std::vector<Candidate>& candidates, const Candidate& run) {
    try {
        // Capacity grows by one block when full, e.g. from 1000 to 2000, so the push_back below
        // has room and bad_alloc can only come from reserve.
        if (candidates.size() == candidates.capacity()) candidates.reserve(candidates.capacity() + kCandidateBlock);
    } catch (const std::bad_alloc&) {
        return false;
    }
    candidates.push_back(run);
    return true;
}

bool noFullWindowLeft(const RunContext& ctx, int category, std::size_t s) {
    if (category == kCategory1hour || category == kCategory12hours || category == kCategoryUserDuration) {
        const double window = ctx.settings.categoryWindow[static_cast<std::size_t>(category)];
        // The window is in seconds: a start at 1000000 ms with a 3600 s window needs data up to
        // 4600000 ms.
        return static_cast<double>(ctx.points[s].timeMs) + window * 1000 > static_cast<double>(ctx.lastTimeMs);
    }
    // No 24-hour result for less than an hour of data.
    return category == kCategory24hours && ctx.lastTimeMs - ctx.firstTimeMs < 3600000;
}

Candidate candidateOf(const MeasuredRun& run, std::size_t start) {
    return {run.speed, run.length, run.endIndex, run.durationMs, start, 0.0};
}

MeasureResult measureCandidate(const RunContext& ctx, std::size_t& position, int category, std::size_t segmentEnd,
                               const RunOptions& options, Candidate& run) {
    const std::size_t start = position;
    MeasuredRun measured;
    const MeasureResult result = MeasureRun(ctx, position, category, segmentEnd, options, measured);
    run = candidateOf(measured, start);
    return result;
}

bool overlapsTakenRun(const Candidate& candidate, std::int64_t endMs, const TakenRun& run) {
    const std::int64_t startMs = endMs - candidate.durationMs;
    const std::int64_t takenStartMs = run.endTimeMs - run.durationMs;
    if (startMs == takenStartMs && endMs == run.endTimeMs) return true;
    // Intervals that merely touch, such as 10000-20000 against 20000-30000 ms, do not overlap
    // here. The test above catches identical zero-length runs that this one misses, while the leg
    // test below counts touching.
    if (takenStartMs < endMs && startMs < run.endTimeMs) return true;
    return run.hasLeg && endMs >= run.legStartMs && run.legEndMs >= startMs;
}

}  // namespace velarun
