#include "velarun/analysis/runsearch/FastRunSearch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <numeric>
#include <unordered_map>

#include "velarun/analysis/runsearch/Bounded.h"
#include "velarun/analysis/runsearch/CandidateCollection.h"
#include "velarun/analysis/runsearch/FastMeasure.h"
#include "velarun/analysis/runsearch/SegmentSeries.h"

namespace velarun {

// Per block of candidates (in list order): the highest speed any of them may have and the span
// of their intervals, so that a pick passes over blocks that cannot win or are all taken.
struct PickIndex {
    static constexpr std::size_t kBlock = 64;

    struct Block {
        double highest = -std::numeric_limits<double>::infinity();
        std::int64_t earliestEndMs = std::numeric_limits<std::int64_t>::max();
        std::int64_t latestStartMs = std::numeric_limits<std::int64_t>::min();
    };

    std::vector<std::int64_t> partner;  // of each device-1 candidate, -1 for none (two devices only)
    std::vector<Block> blocks;
    std::vector<std::size_t> blocksByHighest;
    std::vector<std::size_t> contenders;  // work list of one pick
};

namespace {

constexpr std::int64_t kNoPartner = -1;

Bounded speedOf(const Candidate& candidate) {
    return candidate.measured() ? Bounded::exact(candidate.speed)
                                : Bounded::around(candidate.speed, candidate.speedError);
}

// The device-2 partner of a candidate (two devices only), from the index when there is one.
std::optional<std::size_t> partnerOf(const CandidateSet& set, const PickIndex* index, std::size_t k) {
    if (index != nullptr) {
        const std::int64_t partner = index->partner[k];
        return partner == kNoPartner ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(partner));
    }
    const auto found = set.device2ByEndTime.find(set.device1[k].endTimeMs);
    return found == set.device2ByEndTime.end() ? std::nullopt : std::optional<std::size_t>(found->second);
}

// The speed a pick compares: the candidate's own, or with two devices the mean of the pair.
std::optional<Bounded> pickSpeed(const CandidateSet& set, const PickIndex* index, std::size_t k) {
    if (!set.twoDevices) return speedOf(set.device1[k]);
    const std::optional<std::size_t> partner = partnerOf(set, index, k);
    if (!partner) return std::nullopt;
    return (speedOf(set.device1[k]) + speedOf(set.device2[*partner])) / Bounded::exact(2);
}

// Not taken yet, and apart from every taken run and its leg.
bool eligible(const CandidateSet& set, std::size_t k, const std::vector<TakenRun>& taken) {
    const Candidate& candidate = set.device1[k];
    return std::none_of(taken.begin(), taken.end(), [&](const TakenRun& run) {
        return run.candidate == k || overlapsTakenRun(candidate, candidate.endTimeMs, run);
    });
}

// Only strictly positive speeds are picked.
bool mayBePositive(const Bounded& speed) { return speed.high() > 0; }

// The highest speed a candidate may have when it may be picked, else -infinity; one device's
// candidates without the bounds arithmetic (they are most of the lists).
double highestSpeed(const CandidateSet& set, const PickIndex* index, std::size_t k) {
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    if (!set.twoDevices) {
        const Candidate& candidate = set.device1[k];
        if (candidate.measured()) return candidate.speed > 0 ? candidate.speed : kNone;
        const double error = static_cast<double>(candidate.speedError);
        // An estimate that is not a number may be anything.
        if (!std::isfinite(candidate.speed) || !std::isfinite(error)) return std::numeric_limits<double>::infinity();
        const double high = candidate.speed + error;
        return high > 0 ? high : kNone;
    }
    const std::optional<Bounded> speed = pickSpeed(set, index, k);
    return speed && mayBePositive(*speed) ? speed->high() : kNone;
}

// Builds the index of a set in `spare` when no other set holds it (its storage is reused from
// category to category), else anew.
void buildIndex(CandidateSet& set, std::shared_ptr<PickIndex>& spare) {
    if (!spare || spare.use_count() > 1) spare = std::make_shared<PickIndex>();
    const std::shared_ptr<PickIndex> index = spare;
    const std::size_t count = set.device1.size();
    index->partner.clear();
    if (set.twoDevices) index->partner.resize(count, kNoPartner);
    index->blocks.assign((count + PickIndex::kBlock - 1) / PickIndex::kBlock, PickIndex::Block{});
    for (std::size_t k = 0; k < count; ++k) {
        const Candidate& candidate = set.device1[k];
        const std::int64_t endMs = candidate.endTimeMs;
        if (set.twoDevices) {
            const auto found = set.device2ByEndTime.find(endMs);
            if (found != set.device2ByEndTime.end()) index->partner[k] = static_cast<std::int64_t>(found->second);
        }
        PickIndex::Block& block = index->blocks[k / PickIndex::kBlock];
        block.earliestEndMs = std::min(block.earliestEndMs, endMs);
        block.latestStartMs = std::max(block.latestStartMs, endMs - static_cast<std::int64_t>(candidate.durationMs));
        block.highest = std::max(block.highest, highestSpeed(set, index.get(), k));
    }
    index->blocksByHighest.resize(index->blocks.size());
    std::iota(index->blocksByHighest.begin(), index->blocksByHighest.end(), std::size_t{0});
    std::stable_sort(index->blocksByHighest.begin(), index->blocksByHighest.end(),
                     [&](std::size_t a, std::size_t b) { return index->blocks[a].highest > index->blocks[b].highest; });
    set.pickIndex = index;
}

// Every candidate of the block overlaps the taken run or touches its leg.
bool blockTaken(const PickIndex::Block& block, const TakenRun& run) {
    const std::int64_t takenStartMs = run.endTimeMs - run.durationMs;
    if (takenStartMs < block.earliestEndMs && block.latestStartMs < run.endTimeMs) return true;
    return run.hasLeg && block.earliestEndMs >= run.legStartMs && run.legEndMs >= block.latestStartMs;
}

}  // namespace

// The segments of the pass, each with what was learnt of it, and the measure that goes from
// category to category.
struct FastRunSearch::Workspace {
    struct Segment {
        SegmentRange range;
        SegmentSeries series;
    };
    const TrackPoint* points = nullptr;
    std::size_t pointCount = 0;
    std::unordered_map<std::size_t, std::unique_ptr<Segment>> segments;  // by first point
    FastMeasure measure;
    std::shared_ptr<PickIndex> spareIndex;

    // The series kept of a segment, if any.
    SegmentSeries* seriesFound(const RunContext& ctx, const SegmentRange& range) {
        if (ctx.points.data() != points || ctx.points.size() != pointCount) return nullptr;
        const auto found = segments.find(range.first);
        if (found == segments.end() || found->second->range.end != range.end) return nullptr;
        return &found->second->series;
    }

    SegmentSeries& seriesFor(const RunContext& ctx, const SegmentRange& range) {
        if (ctx.points.data() != points || ctx.points.size() != pointCount) {
            segments.clear();
            points = ctx.points.data();
            pointCount = ctx.points.size();
        }
        std::unique_ptr<Segment>& segment = segments[range.first];
        if (!segment || segment->range.end != range.end) {
            segment = std::make_unique<Segment>();
            segment->range = range;
        }
        return segment->series;
    }
};

namespace {

// The start points as the series tell them.
struct SeriesStarts {
    const StepSeries& steps;

    bool canStart(std::size_t s) const { return steps.canStart(s); }
    std::int64_t timeMs(std::size_t s) const { return steps.timeMs(s); }
};

}  // namespace

FastRunSearch::FastRunSearch() : work_(std::make_unique<Workspace>()) {}

FastRunSearch::~FastRunSearch() = default;

void FastRunSearch::startPass() {
    work_->segments.clear();
    work_->points = nullptr;
}

CollectOutcome FastRunSearch::collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                                CandidateList& candidates) {
    const auto walkEveryStart = [&] { return ReferenceRunSearch().collectCandidates(ctx, category, segment, candidates); };
    // Offsets within a segment are kept in 32 bits.
    if (segment.end - segment.first >= std::numeric_limits<std::uint32_t>::max()) return walkEveryStart();
    SegmentSeries* series = nullptr;
    bool usable = false;
    try {
        series = &work_->seriesFor(ctx, segment);
        usable = series->prepare(ctx, contributionKindOf(category), segment);
    } catch (const std::bad_alloc&) {
        // Walking every run needs no more memory.
        work_->segments.clear();
        return walkEveryStart();
    }
    try {
        // Room for a run from every point, taken once for the pass.
        candidates.reserve(segment.end - segment.first);
    } catch (const std::bad_alloc&) {
        // The list grows as it must.
    }
    work_->measure.prepare(ctx, category, segment, *series, usable);
    return collectFromStarts(ctx, category, segment, candidates, SeriesStarts{series->steps()},
                             [&](std::size_t& position, Candidate& run) { return work_->measure(position, run); });
}

// Replaces an estimate by the run MeasureRun gives from the same start: plain runs are added up
// from the segment's series, every other run walked.
void FastRunSearch::measure(const RunContext& ctx, int category, const SegmentRange& segment, Candidate& candidate) {
    if (candidate.measured()) return;
    Candidate measured;
    const SegmentSeries* series = work_->seriesFound(ctx, segment);
    const StepSeries* steps = series != nullptr ? series->stepsOf(contributionKindOf(category)) : nullptr;
    if (steps != nullptr && isPlainCategory(ctx.settings, category)) {
        measured = measurePlainRun(*steps, category, candidate);
    } else {
        std::size_t position = candidate.start;
        measureCandidate(ctx, position, category, segment.end, RunOptions::forCategory(ctx.settings, category),
                         measured);
    }
    assert(measured.endIndex == candidate.endIndex && measured.durationMs == candidate.durationMs);
    candidate = measured;
}

std::optional<PickedRun> FastRunSearch::PickBestRun(const RunContext& ctx, int category, CandidateSet& candidates,
                                                    const std::vector<TakenRun>& taken) {
    try {
        if (!candidates.pickIndex) buildIndex(candidates, work_->spareIndex);
        PickIndex& index = *candidates.pickIndex;
        // The best speed that an eligible candidate surely reaches: no candidate below it can win.
        double threshold = 0.0;
        index.contenders.clear();
        for (std::size_t b : index.blocksByHighest) {
            const PickIndex::Block& block = index.blocks[b];
            if (!(block.highest > 0) || block.highest < threshold) break;
            if (std::any_of(taken.begin(), taken.end(), [&](const TakenRun& run) { return blockTaken(block, run); }))
                continue;
            const std::size_t end = std::min((b + 1) * PickIndex::kBlock, candidates.device1.size());
            for (std::size_t k = b * PickIndex::kBlock; k < end; ++k) {
                const std::optional<Bounded> speed = pickSpeed(candidates, &index, k);
                if (!speed || !mayBePositive(*speed) || speed->high() < threshold || !eligible(candidates, k, taken))
                    continue;
                index.contenders.push_back(k);
                threshold = std::max(threshold, speed->low());
            }
        }
        std::sort(index.contenders.begin(), index.contenders.end());
        return pickMeasured(ctx, category, candidates, &index, index.contenders, threshold);
    } catch (const std::bad_alloc&) {
        // Without an index every candidate is looked at, twice.
        candidates.pickIndex.reset();
        double threshold = 0.0;
        for (std::size_t k = 0; k < candidates.device1.size(); ++k) {
            const std::optional<Bounded> speed = pickSpeed(candidates, nullptr, k);
            if (speed && mayBePositive(*speed) && eligible(candidates, k, taken))
                threshold = std::max(threshold, speed->low());
        }
        std::vector<std::size_t> none;
        return pickMeasured(ctx, category, candidates, nullptr, none, threshold, &taken);
    }
}

// Measures the contenders (in list order; with no list, every eligible candidate) that can still
// reach the threshold; the fastest wins, the earliest among equal speeds.
std::optional<PickedRun> FastRunSearch::pickMeasured(const RunContext& ctx, int category, CandidateSet& candidates,
                                                     const PickIndex* index, const std::vector<std::size_t>& contenders,
                                                     double threshold, const std::vector<TakenRun>* taken) {
    std::optional<PickedRun> best;
    double bestSpeed = 0.0;
    const std::size_t count = taken != nullptr ? candidates.device1.size() : contenders.size();
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t k = taken != nullptr ? n : contenders[n];
        const std::optional<Bounded> estimate = pickSpeed(candidates, index, k);
        if (!estimate || !mayBePositive(*estimate) || estimate->high() < threshold) continue;
        if (taken != nullptr && !eligible(candidates, k, *taken)) continue;
        measure(ctx, category, candidates.segment1, candidates.device1[k]);
        const std::optional<std::size_t> partner = candidates.twoDevices ? partnerOf(candidates, index, k) : std::nullopt;
        if (partner) measure(ctx, category, candidates.segment2, candidates.device2[*partner]);
        const double speed = pickSpeed(candidates, index, k)->value();
        if (!(speed > bestSpeed)) continue;
        bestSpeed = speed;
        best = PickedRun{k, partner, speed};
    }
    return best;
}

}  // namespace velarun
