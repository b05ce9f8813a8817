#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "velarun/analysis/runsearch/LargeArrays.h"
#include "velarun/analysis/runsearch/PrefixSums.h"
#include "velarun/analysis/runsearch/RunContext.h"
#include "velarun/analysis/runsearch/RunSearch.h"

namespace velarun {

// Categories whose runs take the same share of every point (StepContribution): the short
// ones, the long durations, and the alpha runs.
enum class ContributionKind { Short, Long, Alpha };
ContributionKind contributionKindOf(int category);

// What every point of one segment adds to a run of one kind of category, and where walks end,
// laid out compactly so that a run is measured without a walk over its points (and without
// touching the large point records again).
class StepSeries {
public:
    // What every kind shares: times, start points, where the data end, what each point adds to
    // a run of each kind; and in `positions` the points' earth-centred positions, read on the
    // same way through the points. The segment must have fewer than 2^32 - 1 points.
    void buildBase(const RunContext& ctx, const SegmentRange& segment, LargeArray<EcefPosition>& positions);
    // The points' shares for a kind, after buildBase; false when the segment's numbers do not
    // allow sums over windows (a negative or non-finite distance or speed), so that every run
    // must be walked.
    bool buildKind(ContributionKind kind);

    ContributionKind kind() const { return kind_; }
    std::size_t first() const { return first_; }
    std::size_t end() const { return end_; }

    // A run may start at point k (CanStartRun).
    bool canStart(std::size_t k) const { return (flags_[k - first_] & kStartable) != 0; }
    // Point k may begin a run (its own contribution is accepted).
    bool accepted(std::size_t k) const { return (flags_[k - first_] & kFails) == 0; }
    // Point k is used and passed every filter (status exactly 1).
    bool clean(std::size_t k) const { return (flags_[k - first_] & kClean) != 0; }
    // The first point after `from` - 1 where a walk that reached `from` - 1 ends: the segment
    // end, the stop limit, or a point that ends the run. Between from and that point every
    // extension succeeds.
    std::size_t nextStop(std::size_t from) const { return first_ + nextStop_[from - first_]; }
    // A walk ends at k because the data end there (the segment end or the stop limit), not
    // because point k ends the run.
    bool dataEndAt(std::size_t k) const { return (flags_[k - first_] & kDataEnd) != 0; }

    std::int64_t timeMs(std::size_t k) const { return timeMs_[k - first_]; }
    // The point's time step, rounded to ms, and half of it rounded on its own.
    std::int64_t stepMs(std::size_t k) const { return std::llround(stepSeconds_[k - first_] * 1000); }
    std::int64_t halfStepMs(std::size_t k) const { return std::llround(stepSeconds_[k - first_] * 500); }
    double distance(std::size_t k) const { return addsOwn(k) ? stepDistance_[k - first_] : 0.0; }
    // The point's own speed, whatever it adds to a run.
    double pointSpeed(std::size_t k) const { return pointSpeed_[k - first_]; }
    double speed(std::size_t k) const { return addsOwn(k) ? pointSpeed_[k - first_] : 0.0; }
    // The defining sum first + distance(from) + ... + distance(to - 1).
    Bounded distanceSum(double first, std::size_t from, std::size_t to) const {
        return distanceSums_.sequentialSum(first, from - first_, to - first_);
    }
    double distanceEstimate(double first, std::size_t from, std::size_t to) const {
        return distanceSums_.estimate(first, from - first_, to - first_);
    }
    double distanceEstimate(double first, std::size_t from, std::size_t to, double& error) const {
        return distanceSums_.estimateWithin(first, from - first_, to - first_, error);
    }

private:
    static constexpr std::uint8_t kDataEnd = 1;
    static constexpr std::uint8_t kFails = 2;
    static constexpr std::uint8_t kStartable = 4;
    static constexpr std::uint8_t kClean = 8;
    static constexpr std::uint8_t kAddsOwn = 16;  // the point adds its own speed and distance
    // In kinds_, per kind (two bits each from 2 * kind on): the point is accepted, and it adds
    // its own speed and distance (else nothing).
    static constexpr std::uint8_t kKindAccepts = 1;
    static constexpr std::uint8_t kKindAddsOwn = 2;

    bool addsOwn(std::size_t k) const { return (flags_[k - first_] & kAddsOwn) != 0; }

    ContributionKind kind_ = ContributionKind::Short;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
    // What the points add to a run is their own values or nothing: kept once with a few bits per
    // kind rather than in arrays of each kind's values, which a long session pays for in memory.
    LargeArray<std::uint8_t> flags_;       // per point and one past the end
    LargeArray<std::uint8_t> kinds_;
    LargeArray<std::uint32_t> nextStop_;   // offsets from the segment's first point
    LargeArray<std::int64_t> timeMs_;
    LargeArray<double> stepSeconds_;
    LargeArray<double> pointSpeed_;
    LargeArray<double> stepDistance_;
    PrefixSums distanceSums_;
};

}  // namespace velarun
