#include "velarun/analysis/AlphaRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "velarun/analysis/RunEstimate.h"

namespace velarun {

AlphaRuns::AlphaRuns(const RunContext& ctx, int category, const StepSeries& steps, const PathTree& positions)
    : ctx_(ctx),
      steps_(steps),
      window_(ctx.settings.categoryWindow[static_cast<std::size_t>(category)]),
      radius_(ctx.settings.alphaRadius),
      tree_(positions),
      beyondWindow_(window_, true),
      beyondHalfWindow_(window_ / 2, true) {}

// No point lies farther from the reference (point s - 1) than the path to it is long, so the
// search starts where the path is a radius long; that place only moves forward with s.
std::size_t AlphaRuns::firstOutside(std::size_t s, std::size_t stop, const EcefPosition& reference) {
    const std::size_t first = steps_.first();
    std::size_t& from = pathBeyondRadius_;
    from = std::max(from, s + 1 - first);
    while (from < stop - first && !tree_.mayLieBeyond(s - 1 - first, from, radius_)) ++from;
    return first + tree_.firstAcross(std::min(from, stop - first), stop - first, reference, radius_, false,
                                     [&](std::size_t, double distance) { return distance > radius_; });
}

// The returns are estimated first; only those that may be the fastest get their bounds, and
// the earliest fastest of them is chosen the way the walk chooses: a later return replaces the
// best only when it is faster.
std::optional<std::optional<AlphaRuns::Best>> AlphaRuns::fastestReturn(std::size_t s, std::size_t from,
                                                                      std::size_t to,
                                                                      const EcefPosition& reference) {
    const std::size_t first = steps_.first();
    const std::int64_t startMs = steps_.stepMs(s);
    const double firstTerm = steps_.distance(s);
    returns_.clear();
    double fastest = 0.0;
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t k = from; k < to; ++k) {
        k = first + tree_.firstAcross(k - first, to - first, reference, radius_, true,
                                      [&](std::size_t, double distance) { return distance <= radius_; });
        if (k >= to) break;
        const std::int64_t durationMs = startMs + (steps_.timeMs(k) - steps_.timeMs(s));
        if (durationMs <= 0) continue;
        const double speed = steps_.distanceEstimate(firstTerm, s + 1, k + 1) * 3600 / static_cast<double>(durationMs);
        returns_.push_back({k, durationMs, speed});
        fastest = std::max(fastest, speed);
        shortest = std::min(shortest, durationMs);
    }
    if (returns_.empty()) return std::optional<Best>{};
    // The last return's sum has the most terms and the largest magnitude: its bound covers every
    // estimate's length, and over the shortest duration every estimate's speed.
    const Bounded lastLength = steps_.distanceSum(firstTerm, s + 1, returns_.back().end + 1);
    const double tolerance =
        lastLength.error() * 3600 / static_cast<double>(shortest) * (1 + 0x1p-40) + 0x1p-48 * fastest;
    std::optional<Best> best;
    for (const Return& r : returns_) {
        if (!(r.speed >= fastest - 2 * tolerance)) continue;
        const Bounded length = steps_.distanceSum(firstTerm, s + 1, r.end + 1);
        const Bounded speed = length * Bounded::exact(3600) / Bounded::exact(static_cast<double>(r.durationMs));
        const Decided faster = !best ? Decided::Yes : isLess(best->speed, speed);
        if (!speed.isKnown() || faster == Decided::Unknown) return std::nullopt;
        if (faster == Decided::Yes) best = Best{speed, length, r.end, r.durationMs};
    }
    return best;
}

std::optional<MeasureResult> AlphaRuns::measure(std::size_t& position, Candidate& run) {
    const std::size_t s = position;
    run = noRunFrom(s);
    if (!steps_.accepted(s) || s < 1 || !steps_.clean(s)) return MeasureResult::NoRun;
    const std::size_t stop = steps_.nextStop(s + 1);
    const EcefPosition reference = tree_[s - 1 - steps_.first()];
    // Nothing is tested until the path has left the circle; the walk ends where the data do.
    const std::size_t leaves = firstOutside(s, stop, reference);
    const std::optional<std::size_t> beyondWindow = beyondWindow_.find(steps_, s, steps_.distance(s), stop);
    if (!beyondWindow) return std::nullopt;
    const std::size_t end = std::max(leaves, *beyondWindow);
    if (end >= stop) {
        position = stop;
        return MeasureResult::NoRun;
    }
    const std::optional<std::size_t> beyondHalf = beyondHalfWindow_.find(steps_, s, steps_.distance(s), stop);
    if (!beyondHalf) return std::nullopt;
    const auto best = fastestReturn(s, std::max(leaves + 1, *beyondHalf), end, reference);
    if (!best) return std::nullopt;
    position = end;
    if (!*best) return MeasureResult::NoAlphaEnd;
    const Best& found = **best;
    run = estimatedRun(found.speed, found.length, found.end, steps_.timeMs(found.end), found.durationMs, s);
    return MeasureResult::Found;
}

}  // namespace velarun
