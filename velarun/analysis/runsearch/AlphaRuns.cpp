#include "velarun/analysis/runsearch/AlphaRuns.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>

#include "velarun/analysis/runsearch/RunEstimate.h"

namespace velarun {

AlphaRuns::AlphaRuns(const RunContext& ctx, int category, const StepSeries& steps, const PathTree& positions,
                     LargeArray<std::uint32_t>& leaves)
    : ctx_(ctx),
      steps_(steps),
      window_(ctx.settings.categoryWindow[static_cast<std::size_t>(category)]),
      radius_(ctx.settings.alphaRadius),
      tree_(positions),
      leaves_(leaves),
      beyondWindow_(window_, true),
      beyondHalfWindow_(window_ / 2, true) {}

// No point lies farther from the reference (point s - 1) than the path to it is long, so the
// search starts where the path is a radius long; that place only moves forward with s.
std::size_t AlphaRuns::firstOutside(std::size_t s, std::size_t stop, const EcefPosition& reference) {
    const std::size_t first = steps_.first();
    std::uint32_t& known = leaves_[s - first];
    if (known != 0) return first + known;
    std::size_t& from = pathBeyondRadius_;
    from = std::max(from, s + 1 - first);
    while (from < stop - first && !tree_.mayLieBeyond(s - 1 - first, from, radius_)) ++from;
    known = static_cast<std::uint32_t>(tree_.firstAcross(std::min(from, stop - first), stop - first, reference, radius_,
                                                         false, [&](std::size_t, double distance) {
                                                             return distance > radius_;
                                                         }));
    return first + known;
}

// The returns are estimated first; only those that may be the fastest get their bounds, and
// the earliest fastest of them is chosen the way the walk chooses: a later return replaces the
// best only when it is faster. The points back inside the circle come in stretches (the way
// back past the start); a stretch is halved only while the fastest a point of it can be (its
// last length over its first duration) reaches the slowest the best return seen can be.
std::optional<std::optional<AlphaRuns::Best>> AlphaRuns::fastestReturn(std::size_t s, std::size_t from,
                                                                      std::size_t to,
                                                                      const EcefPosition& reference) {
    const std::size_t first = steps_.first();
    const std::int64_t startMs = steps_.stepMs(s);
    const std::int64_t startTimeMs = steps_.timeMs(s);
    const double firstTerm = steps_.distance(s);
    returns_.clear();
    if (from >= to) return std::optional<Best>{};
    // No length up to `to` lies farther from its estimate than the last one's bound (more terms,
    // more magnitude).
    double lengthError = 0.0;
    if (to - 1 > s) steps_.distanceEstimate(firstTerm, s + 1, to, lengthError);
    const auto durationAt = [&](std::size_t k) { return startMs + (steps_.timeMs(k) - startTimeMs); };
    const auto lengthAt = [&](std::size_t k) { return steps_.distanceEstimate(firstTerm, s + 1, k + 1); };
    const auto speedError = [&](double speed, std::int64_t durationMs) {
        return lengthError * 3600 / static_cast<double>(durationMs) * (1 + 0x1p-40) + 0x1p-48 * speed;
    };
    double fastest = 0.0;
    double surelyReached = 0.0;  // a speed the fastest return seen surely reaches
    std::int64_t shortest = std::numeric_limits<std::int64_t>::max();
    const auto evaluate = [&](std::size_t k) {
        const std::int64_t durationMs = durationAt(k);
        if (durationMs <= 0) return;
        const double speed = lengthAt(k) * 3600 / static_cast<double>(durationMs);
        returns_.push_back({k, durationMs, speed});
        fastest = std::max(fastest, speed);
        surelyReached = std::max(surelyReached, speed - speedError(speed, durationMs));
        shortest = std::min(shortest, durationMs);
    };
    // Points low..high, all inside the circle; lengths grow and durations too along them.
    std::vector<std::pair<std::size_t, std::size_t>>& pending = stretches_;
    for (std::size_t k = from; k < to;) {
        const std::size_t in = first + tree_.firstAcross(k - first, to - first, reference, radius_, true,
                                                         [&](std::size_t, double d) { return d <= radius_; });
        if (in >= to) break;
        const std::size_t out = first + tree_.firstAcross(in + 1 - first, to - first, reference, radius_, false,
                                                          [&](std::size_t, double d) { return d > radius_; });
        evaluate(in);
        if (out - 1 > in) evaluate(out - 1);
        pending.assign(1, {in + 1, out - 1});
        while (!pending.empty()) {
            const auto [low, high] = pending.back();
            pending.pop_back();
            if (low >= high) continue;
            const std::int64_t shortestHere = durationAt(low);
            if (shortestHere > 0) {
                const double fastestHere = (lengthAt(high - 1) + lengthError) * 3600 /
                                           static_cast<double>(shortestHere) * (1 + 0x1p-48);
                if (fastestHere < surelyReached) continue;
            }
            if (high - low <= 4) {
                for (std::size_t j = low; j < high; ++j) evaluate(j);
                continue;
            }
            const std::size_t middle = low + (high - low) / 2;
            pending.push_back({middle, high});
            pending.push_back({low, middle});
        }
        k = out;
    }
    if (returns_.empty()) return std::optional<Best>{};
    std::sort(returns_.begin(), returns_.end(), [](const Return& a, const Return& b) { return a.end < b.end; });
    const double tolerance = speedError(fastest, shortest);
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

MeasureOutcome AlphaRuns::measure(std::size_t& position, Candidate& run) {
    const std::size_t s = position;
    writeNoRun(run, s);
    if (!steps_.accepted(s) || s < 1 || !steps_.clean(s)) return MeasureResult::NoRun;
    const std::size_t stop = steps_.nextStop(s + 1);
    const EcefPosition reference = tree_[s - 1 - steps_.first()];
    // Nothing is tested until the path has left the circle; the walk ends where the data do.
    const std::size_t leaves = firstOutside(s, stop, reference);
    const std::size_t beyondWindow = beyondWindow_.find(steps_, s, steps_.distance(s), stop);
    if (beyondWindow == ReachPointer::kOpen) return std::nullopt;
    const std::size_t end = std::max(leaves, beyondWindow);
    if (end >= stop) {
        position = stop;
        return MeasureResult::NoRun;
    }
    const std::size_t beyondHalf = beyondHalfWindow_.find(steps_, s, steps_.distance(s), stop);
    if (beyondHalf == ReachPointer::kOpen) return std::nullopt;
    const auto best = fastestReturn(s, std::max(leaves + 1, beyondHalf), end, reference);
    if (!best) return std::nullopt;
    position = end;
    if (!*best) return MeasureResult::NoAlphaEnd;
    const Best& found = **best;
    writeEstimatedRun(run, found.speed, found.length, found.end, steps_.timeMs(found.end), found.durationMs, s);
    return MeasureResult::Found;
}

}  // namespace velarun
