/*
 * Finds, for each start of a segment, where the run first reaches the threshold. end_ carries over
 * from the previous start, so each call moves it only a short way using plain estimates. The
 * estimates only place the point; the answer is given only when error bounds at e - 1 and e
 * confirm it, and otherwise the call returns kOpen.
 */
#include "velarun/analysis/runsearch/ReachPointer.h"

#include <algorithm>

namespace velarun {

bool ReachPointer::seemsReached(double length) const {
    return strictly_ ? length > threshold_ : length >= threshold_;
}

Decided ReachPointer::reached(double estimate, double error) const {
    const double low = estimate - error;
    const double high = estimate + error;
    if (strictly_) return low > threshold_ ? Decided::Yes : high <= threshold_ ? Decided::No : Decided::Unknown;
    return low >= threshold_ ? Decided::Yes : high < threshold_ ? Decided::No : Decided::Unknown;
}

std::size_t ReachPointer::find(const StepSeries& steps, std::size_t s, double firstTerm,
                                              std::size_t stop) {
    const auto decide = [&](std::size_t i) {
        // A run of only its start has length firstTerm exactly, so no error applies.
        if (i == s) return reached(firstTerm, 0.0);
        double error = 0.0;
        const double length = steps.distanceEstimate(firstTerm, s + 1, i + 1, error);
        return reached(length, error);
    };
    const auto estimate = [&](std::size_t i) { return steps.distanceEstimate(firstTerm, s + 1, i + 1); };
    // Clamps the carried point into [s, stop], as a new start may lie past it.
    std::size_t e = std::min(std::max(end_, s), stop);
    while (e > s && seemsReached(estimate(e - 1))) --e;
    while (e < stop && !seemsReached(estimate(e))) ++e;
    end_ = e;
    // Lengths only grow along a run, so the answer at e - 1 holds for every earlier point.
    if (e > s && decide(e - 1) != Decided::No) return kOpen;
    if (e < stop && decide(e) != Decided::Yes) return kOpen;
    return e;
}

}  // namespace velarun
