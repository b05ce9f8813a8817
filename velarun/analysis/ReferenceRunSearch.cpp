/*
 * Finds the candidate runs of a category by measuring a run from every start point of a segment,
 * then picks the fastest candidate that clashes with no run already taken. collectCandidates fills
 * a vector owned by the caller through MeasureRun. It reports running out of memory separately for
 * the first reservation and for later growth. With two devices, CandidateSet::pairDevices must
 * fill device2ByEndTime before PickBestRun runs, because pairing looks up device 2's candidates by
 * the end time of device 1's run. PickBestRun scans device 1's candidates in list order and needs
 * a strictly higher speed to replace the best, so the earliest of equal speeds is kept.
 */
#include <algorithm>
#include <new>

#include "velarun/analysis/Categories.h"
#include "velarun/analysis/MeasureRun.h"
#include "velarun/analysis/RunSearch.h"

namespace velarun {

namespace {

// The list grows by this fixed number of entries at each reservation, so its capacity grows
// linearly.
constexpr std::size_t kCandidateBlock = 1000;

// Appends a candidate, growing the list in blocks; false when memory ran out.
bool appendCandidate(std::vector<Candidate>& candidates, const MeasuredRun& run) {
    try {
        // Reserving before the push_back means the push_back itself cannot reallocate. The only
        // allocation that can fail is the one inside the try.
        if (candidates.size() == candidates.capacity()) candidates.reserve(candidates.capacity() + kCandidateBlock);
    } catch (const std::bad_alloc&) {
        return false;
    }
    candidates.push_back({run.speed, run.length, run.endIndex, run.durationMs});
    return true;
}

// No full window of the category remains after the start point.
bool noFullWindowLeft(const RunContext& ctx, int category, std::size_t s) {
    // For fixed-window categories, a start is too late once its time plus the window (seconds,
    // times 1000 for ms) passes the last point. For example, a start at 1,000,000 ms with a 3600 s
    // window needs data up to 4,600,000 ms. The caller breaks on true, so no later start is tried.
    if (category == kCategory1hour || category == kCategory12hours || category == kCategoryUserDuration) {
        const double window = ctx.settings.categoryWindow[static_cast<std::size_t>(category)];
        return static_cast<double>(ctx.points[s].timeMs) + window * 1000 > static_cast<double>(ctx.lastTimeMs);
    }
    // No 24-hour result for less than an hour of data.
    return category == kCategory24hours && ctx.lastTimeMs - ctx.firstTimeMs < 3600000;
}

// A run whose span matches the taken run's span counts as overlapping. Otherwise the spans must
// overlap strictly, so runs that only touch at an end are allowed. A taken run's leg, however,
// also rejects a candidate that merely touches it.
bool overlaps(const Candidate& candidate, std::int64_t endMs, const TakenRun& run) {
    const std::int64_t startMs = endMs - candidate.durationMs;
    const std::int64_t takenStartMs = run.endTimeMs - run.durationMs;
    // The strict test below cannot catch identical zero-duration spans, where start equals end, so
    // this check does.
    if (startMs == takenStartMs && endMs == run.endTimeMs) return true;
    if (takenStartMs < endMs && startMs < run.endTimeMs) return true;
    return run.hasLeg && endMs >= run.legStartMs && run.legEndMs >= startMs;
}

}  // namespace

// try_emplace keeps the first index for an end time, so a later device-2 candidate with the same
// end time never replaces it.
void CandidateSet::pairDevices(std::span<const TrackPoint> points) {
    device2ByEndTime.clear();
    for (std::size_t k = 0; k < device2.size(); ++k)
        device2ByEndTime.try_emplace(points[device2[k].endIndex].timeMs, k);
}

CollectOutcome ReferenceRunSearch::collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                                     std::vector<Candidate>& candidates) {
    // Any earlier contents are dropped, and the first block is reserved up front, so
    // OutOfMemoryFirst means nothing was collected.
    candidates.clear();
    try {
        candidates.reserve(kCandidateBlock);
    } catch (const std::bad_alloc&) {
        return CollectOutcome::OutOfMemoryFirst;
    }
    const RunOptions options = RunOptions::forCategory(ctx.settings, category);
    // With positional speeds the first point has no speed and the second no acceleration.
    for (std::size_t s = segment.first + (ctx.deviceSpeeds() ? 1 : 2); s < segment.end; ++s) {
        if (!CanStartRun(ctx, static_cast<std::int64_t>(s))) continue;
        if (noFullWindowLeft(ctx, category, s)) break;
        // MeasureRun receives position and may move it; on NoRun or FoundAtSegmentEnd the loop
        // continues after the point it reports.
        std::size_t position = std::max<std::size_t>(s, 1);
        MeasuredRun run;
        const MeasureResult result = MeasureRun(ctx, position, category, segment.end, options, run);
        bool store = result == MeasureResult::Found;
        // A start that failed at point k resumes after k.
        if (result == MeasureResult::NoRun || result == MeasureResult::FoundAtSegmentEnd) s = position;
        // A 24-hour run that is not fully Found is still kept when this start is the segment's
        // last point or the run reached the segment end. A shorter span of data therefore still
        // yields a candidate.
        if (category == kCategory24hours && result != MeasureResult::Found)
            store = s + 1 >= segment.end || result == MeasureResult::FoundAtSegmentEnd;
        // When memory runs out, the candidates collected so far stay in the vector.
        if (store && !appendCandidate(candidates, run)) return CollectOutcome::OutOfMemoryGrowing;
    }
    return CollectOutcome::Collected;
}

std::optional<PickedRun> ReferenceRunSearch::PickBestRun(const RunContext& ctx, int category,
                                                         const CandidateSet& candidates,
                                                         const std::vector<TakenRun>& taken) {
    (void)category;
    std::optional<PickedRun> best;
    // Starting from 0 means only positive speeds can be picked; the negated comparison below also
    // skips NaN speeds.
    double bestSpeed = 0.0;
    for (std::size_t k = 0; k < candidates.device1.size(); ++k) {
        const Candidate& candidate = candidates.device1[k];
        const std::int64_t endMs = ctx.points[candidate.endIndex].timeMs;
        std::optional<std::size_t> partner;
        double speed = candidate.speed;
        if (candidates.twoDevices) {
            const auto found = candidates.device2ByEndTime.find(endMs);
            // With two devices, a device-1 candidate with no device-2 candidate ending at the same
            // time is never picked.
            if (found == candidates.device2ByEndTime.end()) continue;
            partner = found->second;
            // The two devices' speeds are averaged; for example 40 and 42 give 41.
            speed = (candidate.speed + candidates.device2[found->second].speed) / 2;
        }
        if (!(speed > bestSpeed)) continue;
        // The overlap scan runs only for candidates that would beat the current best.
        const bool rejected = std::any_of(taken.begin(), taken.end(), [&](const TakenRun& run) {
            // A candidate whose index is already among the taken runs is rejected even when no
            // span overlaps.
            return run.candidate == k || overlaps(candidate, endMs, run);
        });
        if (rejected) continue;
        bestSpeed = speed;
        best = PickedRun{k, partner, speed};
    }
    return best;
}

}  // namespace velarun
