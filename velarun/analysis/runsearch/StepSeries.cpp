/*
 * Packs the per-point facts of one segment into compact arrays for the fast run search. buildBase
 * reads each point once and judges it with contributionOf for one category of every kind. It
 * stores two bits per kind, along with times, speeds, distances and the start, clean and data-end
 * flags. buildKind, which must follow buildBase, then selects one kind's bits into the flags and
 * computes where each walk stops and the prefix sums of the distances.
 */
#include "velarun/analysis/runsearch/StepSeries.h"

#include <cmath>
#include <limits>

#include "velarun/analysis/Categories.h"

namespace velarun {

namespace {

// A category of each kind, to ask StepContribution with.
int categoryOf(ContributionKind kind) {
    // Every category of a kind gives each point the same contribution, so one category per kind is
    // enough.
    switch (kind) {
        case ContributionKind::Long: return kCategory30min;
        case ContributionKind::Alpha: return kCategoryAlpha250;
        case ContributionKind::Short: break;
    }
    return kCategory100m;
}

constexpr ContributionKind kKinds[] = {ContributionKind::Short, ContributionKind::Long, ContributionKind::Alpha};

// Two bits per kind: Short at bits 0-1, Long at 2-3 and Alpha at 4-5.
int kindShift(ContributionKind kind) { return 2 * static_cast<int>(kind); }

}  // namespace

ContributionKind contributionKindOf(int category) {
    if (isAlphaCategory(category)) return ContributionKind::Alpha;
    return isLongCategory(category) ? ContributionKind::Long : ContributionKind::Short;
}

void StepSeries::buildBase(const RunContext& ctx, const SegmentRange& segment, LargeArray<EcefPosition>& positions) {
    first_ = segment.first;
    end_ = segment.end;
    const std::size_t count = end_ - first_;
    // One extra flag past the end holds kDataEnd, so that walks stop at the segment end.
    flags_.resize(count + 1);
    kinds_.resize(count);
    timeMs_.resize(count);
    stepSeconds_.resize(count);
    pointSpeed_.resize(count);
    stepDistance_.resize(count);
    positions.resize(count);
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t k = first_ + j;
        const TrackPoint& point = ctx.points[k];
        const PointFacts facts = factsOf(ctx, k);
        std::uint8_t kinds = 0;
        for (ContributionKind kind : kKinds) {
            const Contribution step = contributionOf(ctx, facts, categoryOf(kind));
            // A point that is not ok records 0 even when it has values; ok with its own values
            // records 3, and ok without them records 1.
            const unsigned bits = step.ok ? (step.pointValues ? kKindAccepts | kKindAddsOwn : kKindAccepts) : 0u;
            kinds |= static_cast<std::uint8_t>(bits << kindShift(kind));
        }
        kinds_[j] = kinds;
        pointSpeed_[j] = facts.speed;
        stepDistance_[j] = facts.stepDistance;
        timeMs_[j] = point.timeMs;
        stepSeconds_[j] = point.stepSeconds;
        positions[j] = {point.ecefX, point.ecefY, point.ecefZ};
        std::uint8_t flags = 0;
        if (CanStartRun(ctx, static_cast<std::int64_t>(k))) flags |= kStartable;
        if (point.status == 1) flags |= kClean;
        // stopLimit is in seconds and times are in ms. With stopLimit 600, a walk ends at the
        // first point whose predecessor's time is 600000 ms or later. The segment's first point
        // never gets this flag.
        if (k > first_ && ctx.stopLimit > 0 && ctx.points[k - 1].timeMs >= ctx.stopLimit * 1000) flags |= kDataEnd;
        flags_[j] = flags;
    }
    flags_[count] = kDataEnd;
}

bool StepSeries::buildKind(ContributionKind kind) {
    kind_ = kind;
    const std::size_t count = end_ - first_;
    nextStop_.resize(count + 1);
    const int shift = kindShift(kind);
    bool usable = true;
    for (std::size_t j = 0; j < count; ++j) {
        const unsigned bits = (kinds_[j] >> shift) & 3u;
        // Only the base flags carry over from a previous kind; the fail and own-value bits are set
        // afresh for this kind.
        std::uint8_t flags = flags_[j] & static_cast<std::uint8_t>(~(kFails | kAddsOwn));
        if ((bits & kKindAccepts) == 0) flags |= kFails;
        if ((bits & kKindAddsOwn) != 0) {
            flags |= kAddsOwn;
            const double distance = stepDistance_[j];
            // A bad value makes the window sums unusable, but the flags are still filled in.
            if (!(distance >= 0.0) || !std::isfinite(distance) || !std::isfinite(pointSpeed_[j])) usable = false;
        }
        flags_[j] = flags;
    }
    nextStop_[count] = static_cast<std::uint32_t>(count);
    // Backward pass: each offset gets the nearest offset at or after it that fails or ends the
    // data, else the end. Example: with four points and point 2 failing, nextStop_ is 2, 2, 2, 4,
    // 4.
    for (std::size_t j = count; j-- > 0;)
        nextStop_[j] = (flags_[j] & (kDataEnd | kFails)) != 0 ? static_cast<std::uint32_t>(j) : nextStop_[j + 1];
    // The sums are built after the flags because distance reads the kAddsOwn bit; points that add
    // nothing count as 0.
    distanceSums_.assign(count, [&](std::size_t j) { return distance(first_ + j); });
    return usable;
}

}  // namespace velarun
