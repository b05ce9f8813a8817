#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velarun/analysis/PrefixSums.h"
#include "velarun/analysis/RunContext.h"
#include "velarun/analysis/RunSearch.h"

namespace velarun {

// What every point of one segment adds to a run of one category, and where walks end, laid out
// so that the measure of a run needs no walk over its points.
class StepSeries {
public:
    // Fills the series; false when the segment's numbers do not allow sums over windows (a
    // negative or non-finite distance, speed or position), so that every run must be walked.
    bool build(const RunContext& ctx, int category, const SegmentRange& segment);

    std::size_t first() const { return first_; }
    std::size_t end() const { return end_; }

    // Point k may begin a run (its own contribution is accepted).
    bool accepted(std::size_t k) const { return (stops_[k - first_] & kFails) == 0; }
    // The first point after `from` - 1 where a walk that reached `from` - 1 ends: the segment
    // end, the stop limit, or a point that ends the run. Between from and that point every
    // extension succeeds.
    std::size_t nextStop(std::size_t from) const { return first_ + nextStop_[from - first_]; }
    // A walk ends at k because the data end there (the segment end or the stop limit), not
    // because point k ends the run.
    bool dataEndAt(std::size_t k) const { return (stops_[k - first_] & kDataEnd) != 0; }

    double distance(std::size_t k) const { return distance_[k - first_]; }
    double speed(std::size_t k) const { return speed_[k - first_]; }
    // The defining sum first + distance(from) + ... + distance(to - 1).
    Bounded distanceSum(double first, std::size_t from, std::size_t to) const {
        return distanceSums_.sequentialSum(first, from - first_, to - first_);
    }

private:
    static constexpr std::uint8_t kDataEnd = 1;
    static constexpr std::uint8_t kFails = 2;

    std::size_t first_ = 0;
    std::size_t end_ = 0;
    std::vector<std::uint8_t> stops_;       // per point and one past the end
    std::vector<std::uint32_t> nextStop_;   // offsets from the segment's first point
    std::vector<double> distance_;
    std::vector<double> speed_;
    PrefixSums distanceSums_;
};

}  // namespace velarun
