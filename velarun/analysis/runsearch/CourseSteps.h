#pragma once

#include <cstddef>

#include "velarun/analysis/runsearch/Bounded.h"
#include "velarun/analysis/runsearch/Displacement.h"
#include "velarun/analysis/runsearch/LargeArrays.h"
#include "velarun/analysis/runsearch/PathTree.h"
#include "velarun/analysis/runsearch/PrefixSums.h"
#include "velarun/analysis/runsearch/StepSeries.h"

namespace velarun {

// The steps of device speeds laid along their courses (east and north, metres), for straight
// lengths built from speed and course. A run from s adds them up from s on, one after the
// other, starting with the start's own step.
class CourseSteps {
public:
    // False when a step is not a finite number.
    bool build(const RunContext& ctx, const StepSeries& steps);

    // Length of the displacement of the run s..last: |step(s) + ... + step(last)|.
    Bounded length(std::size_t s, std::size_t last) const;
    // The same without the start's own step, as the run leaves it: |(step(s) + ... + step(last)) - step(s)|.
    Bounded lengthAfterStart(std::size_t s, std::size_t last) const;
    // The displacement of the run s..last, exactly as the run adds it up, for runs of two points.
    Displacement firstTwo(std::size_t s) const;
    // Step k adds nothing: the run's sum stays the same to the last bit.
    bool isNull(std::size_t k) const { return east_[k - first_] == 0.0 && north_[k - first_] == 0.0; }

    // The path the summed steps draw (position k: the sum of the steps up to k), to search with
    // a PathTree; `pathSlack(s, steps, reach)` bounds how far the run's own sums from s can lie
    // off this path's differences over `steps` steps on which the run stays within `reach` of
    // its start.
    void drawPath(PathTree& path) const;
    double pathSlack(std::size_t steps, double reach) const;

private:
    Bounded norm(const Bounded& east, const Bounded& north) const;

    std::size_t first_ = 0;
    LargeArray<double> east_;
    LargeArray<double> north_;
    PrefixSums eastSums_;
    PrefixSums northSums_;
    double longest_ = 0.0;   // longest step
    double farthest_ = 0.0;  // largest coordinate of the path
};

}  // namespace velarun
