/*
 * Builds the per-step distances, speeds and stop flags of a segment, and for each step the index
 * of the next stop. It also builds distanceSums_ from the distances. It returns false when the
 * segment is too long for 32-bit indices, or when any successful step has a negative or non-finite
 * distance or a non-finite speed.
 */
#include "velarun/analysis/StepSeries.h"

#include <cmath>
#include <limits>

namespace velarun {

bool StepSeries::build(const RunContext& ctx, int category, const SegmentRange& segment) {
    first_ = segment.first;
    end_ = segment.end;
    const std::size_t count = end_ - first_;
    // The indices are stored as uint32, and count itself must fit as the end mark.
    if (count >= std::numeric_limits<std::uint32_t>::max()) return false;
    stops_.assign(count + 1, 0);
    nextStop_.assign(count + 1, static_cast<std::uint32_t>(count));
    distance_.assign(count, 0.0);
    speed_.assign(count, 0.0);
    bool usable = true;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t k = first_ + j;
        const Contribution step = StepContribution(ctx, k, category);
        // The stop limit is in seconds; a step whose previous point lies at or past it is flagged
        // as the data end.
        if (k > first_ && ctx.stopLimit > 0 && ctx.points[k - 1].timeMs >= ctx.stopLimit * 1000) stops_[j] |= kDataEnd;
        // A failing step keeps zero distance and speed and does not make the series unusable.
        if (!step.ok) {
            stops_[j] |= kFails;
            continue;
        }
        distance_[j] = step.distance;
        speed_[j] = step.speed;
        // The negated comparison also catches a NaN distance.
        if (!(step.distance >= 0.0) || !std::isfinite(step.distance) || !std::isfinite(step.speed)) usable = false;
    }
    // The end mark guarantees that every scan for the next stop finds one.
    stops_[count] = kDataEnd;
    // For example, with count 5 and a stop at 2, the next stops are [2, 2, 2, 5, 5, 5].
    for (std::size_t j = count; j-- > 0;)
        nextStop_[j] = stops_[j] != 0 ? static_cast<std::uint32_t>(j) : nextStop_[j + 1];
    distanceSums_.assign(count, [&](std::size_t j) { return distance_[j]; });
    return usable;
}

}  // namespace velarun
