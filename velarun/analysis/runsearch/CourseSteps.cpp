/*
 * Lays each device-speed step of a segment along its course as east and north metres and keeps
 * running sums of both. From these it gives bounded straight-line lengths of runs without adding
 * every step again. build must run first: it fills the step arrays, the prefix sums, the longest
 * step and the largest path coordinate. pathSlack uses those two maxima to bound how far the
 * PathTree drawn from the same sums can differ from a run's own sums.
 */
#include "velarun/analysis/runsearch/CourseSteps.h"

#include <algorithm>
#include <cmath>

namespace velarun {

bool CourseSteps::build(const RunContext& ctx, const StepSeries& steps) {
    first_ = steps.first();
    const std::size_t count = steps.end() - first_;
    east_.resize(count);
    north_.resize(count);
    longest_ = 0.0;
    bool finite = true;
    // Indices are relative to steps.first(). A step that is not finite makes build return false,
    // but the arrays are still filled to the end.
    for (std::size_t j = 0; j < count; ++j) {
        const Displacement step = alongCourse(steps.distance(first_ + j), ctx.points[first_ + j].course);
        east_[j] = step.east;
        north_[j] = step.north;
        if (!std::isfinite(step.east) || !std::isfinite(step.north)) finite = false;
        longest_ = std::max(longest_, step.length());
    }
    eastSums_.assign(count, [&](std::size_t j) { return east_[j]; });
    northSums_.assign(count, [&](std::size_t j) { return north_[j]; });
    farthest_ = 0.0;
    // Totals 1..count are the path's points, as drawPath places them, so farthest_ bounds every
    // path coordinate.
    for (std::size_t j = 1; j <= count; ++j)
        farthest_ = std::max({farthest_, std::fabs(eastSums_.total(j)), std::fabs(northSums_.total(j))});
    return finite && std::isfinite(farthest_);
}

Bounded CourseSteps::norm(const Bounded& east, const Bounded& north) const {
    return sqrtOfNonNegative(east * east + north * north);
}

Bounded CourseSteps::length(std::size_t s, std::size_t last) const {
    const std::size_t from = s - first_;
    const std::size_t to = last - first_ + 1;
    // The start's own step goes in as the first term and the steps from+1 up to before to follow
    // it. For example, s = first_+2 and last = first_+5 give step 2, then steps 3, 4 and 5.
    return norm(eastSums_.sequentialSum(east_[from], from + 1, to), northSums_.sequentialSum(north_[from], from + 1, to));
}

Bounded CourseSteps::lengthAfterStart(std::size_t s, std::size_t last) const {
    const std::size_t from = s - first_;
    const std::size_t to = last - first_ + 1;
    // The start step is taken off after the full sum, as the run's own running total holds it,
    // instead of the sum starting at s+1.
    const Bounded east = eastSums_.sequentialSum(east_[from], from + 1, to) - Bounded::exact(east_[from]);
    const Bounded north = northSums_.sequentialSum(north_[from], from + 1, to) - Bounded::exact(north_[from]);
    return norm(east, north);
}

Displacement CourseSteps::firstTwo(std::size_t s) const {
    const std::size_t j = s - first_;
    // One addition per coordinate, the same as the run makes, so no bound is needed; s+1 must be a
    // step.
    return {east_[j] + east_[j + 1], north_[j] + north_[j + 1]};
}

void CourseSteps::drawPath(PathTree& path) const {
    // Position j is the sum through step j, so the difference of two positions is the sum of the
    // steps between them.
    path.build(east_.size(), [&](std::size_t j) { return EcefPosition{eastSums_.total(j + 1), northSums_.total(j + 1), 0.0}; });
}

// A run adds its steps one after the other; every addition rounds by at most half a unit of
// its result, which stays within `reach` plus a step. The path's positions are the running sums
// rounded once.
double CourseSteps::pathSlack(std::size_t steps, double reach) const {
    const double summing = (static_cast<double>(steps) + 4) * 0x1p-53 * (reach + longest_) * 1.01;
    // For example, 100 steps with reach plus longest step of 1000 m give 104 × 2^-53 × 1000 × 1.01
    // ≈ 1.2e-11 m before the path term. The 1e-300 keeps the slack above 0.
    return 2 * (summing + 0x1p-51 * farthest_) + 1e-300;
}

}  // namespace velarun
