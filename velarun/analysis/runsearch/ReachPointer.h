#pragma once

#include <cstddef>

#include "velarun/analysis/runsearch/StepSeries.h"

namespace velarun {

// Where a run grown from a start point first reaches a length. The length of the run s..i is
// the start's own share plus distance(s + 1) + ... + distance(i); a later start reaches the
// same length no earlier (its sum has fewer non-negative steps), so over a segment the point
// only moves forward, give or take the start's share, and finding it costs little per start.
class ReachPointer {
public:
    // `strictly`: the length must exceed `threshold`; otherwise reach it.
    ReachPointer(double threshold, bool strictly) : threshold_(threshold), strictly_(strictly) {}

    // What find gives when the bounds of the sums leave the point open. (A plain index rather
    // than an optional one: this is asked for every start, and the optional costs a stall.)
    static constexpr std::size_t kOpen = static_cast<std::size_t>(-1);

    // The first e in [s, stop) where the run s..e reaches the threshold, or `stop` when none
    // does; kOpen when the bounds of the sums leave the point open.
    std::size_t find(const StepSeries& steps, std::size_t s, double firstTerm, std::size_t stop);

private:
    bool seemsReached(double length) const;
    // The sum lies within `error` of `estimate`; the error of a sum of terms is many units of
    // rounding of the estimate, so the estimate's ends need no room of their own.
    Decided reached(double estimate, double error) const;

    double threshold_;
    bool strictly_;
    std::size_t end_ = 0;
};

}  // namespace velarun
