/*
 * Measures candidate runs for one category across one segment, choosing per call between a fast
 * estimate and the exact walk. operator() first tries measureAlongSums, which finds the window's
 * end from timestamps or from bounded running sums of step distances. finish then turns that walk
 * into a Candidate whose speed and length carry Bounded errors. When a bound leaves a comparison
 * undecided, or the category is alpha or projected distance, or usable_ is false, measureExactly
 * hands the start to measureCandidate. windowEnd_ is shared across calls, so each search resumes
 * from the previous start's end.
 */
#include "velarun/analysis/FastMeasure.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/CandidateCollection.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/Displacement.h"

namespace velarun {

using analysis_constants::kKmhPerMetrePerSecond;

namespace {

// Points per entry of curvatureBlocks_; splineSpeed takes the largest entry over every block a
// walk touches, so a coarser block only loosens the bound.
constexpr std::size_t kCurvatureBlock = 32;

// Rounds to the nearest millisecond, with halves away from zero: 1000.5 gives 1001 and -0.5 gives
// -1.
std::int64_t roundedMs(double ms) { return std::llround(ms); }

// w >= window, as the walk tests it.
Decided reaches(const Bounded& w, double window) { return isLessOrEqual(Bounded::exact(window), w); }

// A run that was not measured: no run at all, as MeasureRun leaves it.
Candidate noRun(std::size_t start) {
    Candidate run;
    run.start = start;
    return run;
}

// An estimate never counts as measured, even when its bound is 0.
double estimateError(const Bounded& speed) { return std::max(speed.error(), 0x1p-1074); }

}  // namespace

// One walk as MeasureRun would make it: from `start` to `last`.
struct FastMeasure::Walk {
    // Index of the walk's first point; straightLength also reads the point before it when
    // positions are tracked.
    std::size_t start = 0;
    // Index of the last point counted in the walk, inclusive.
    std::size_t last = 0;
    std::int64_t firstMs = 0;  // the start point's share of the duration
    double firstTerm = 0.0;    // and of the length
    bool atSegmentEnd = false;
};

// trackPositions_ and trackDisplacement_ never both hold: the first needs alpha or no device
// speeds, the second needs device speeds and no alpha.
FastMeasure::FastMeasure(const RunContext& ctx, int category, const SegmentRange& segment)
    : ctx_(ctx),
      category_(category),
      segment_(segment),
      options_(RunOptions::forCategory(ctx.settings, category)),
      window_(ctx.settings.categoryWindow[static_cast<std::size_t>(category)]),
      mode_(IntegrationModeFor(ctx.settings, category)),
      alpha_(isAlphaCategory(category)),
      trackPositions_(alpha_ || (options_.projected && !ctx.deviceSpeeds())),
      trackDisplacement_(options_.projected && ctx.deviceSpeeds() && !alpha_) {
    try {
        // steps_.build decides whether the segment can take the fast path at all; buildModeSeries
        // may still clear usable_ when it meets a non-finite speed or displacement.
        usable_ = steps_.build(ctx, category, segment);
        if (usable_) buildModeSeries();
    } catch (const std::bad_alloc&) {
        // Walking every run needs no more memory.
        usable_ = false;
    }
}

FastMeasure::~FastMeasure() = default;

// Every series is indexed by j = point - segment_.first, so entry j belongs to point first + j.
void FastMeasure::buildModeSeries() {
    const std::size_t first = segment_.first;
    const std::size_t count = segment_.end - first;
    const auto points = ctx_.points;
    if (mode_ == 2) {
        // The Simpson weights 4, 2, 4, ... count from the start point.
        const auto weighted = [&](std::size_t oddWeight) {
            return [&, oddWeight](std::size_t j) {
                return static_cast<double>(j % 2 == 1 ? oddWeight : 6 - oddWeight) * steps_.speed(first + j);
            };
        };
        simpsonOdd_.assign(count, weighted(4));
        simpsonEven_.assign(count, weighted(2));
    }
    if (mode_ == 3) {
        for (std::size_t j = 0; j < count; ++j)
            if (!std::isfinite(points[first + j].speed)) usable_ = false;
        pointSpeeds_.assign(count, [&](std::size_t j) { return points[first + j].speed; });
        // One entry per 32 points, plus one, so that j / kCurvatureBlock stays in range for every
        // j < count.
        curvatureBlocks_.assign(count / kCurvatureBlock + 1, 0.0);
        // Only interior points have a second difference; for speeds 10, 12, 13 at j - 1, j, j + 1,
        // rise is 1, fall is 2, and the block gets at least 6.
        for (std::size_t j = 1; j + 1 < count; ++j) {
            const double rise = points[first + j + 1].speed - points[first + j].speed;
            const double fall = points[first + j].speed - points[first + j - 1].speed;
            // Rounded up: at least 6 |rise - fall| of the rounded differences.
            const double curvature = 6 * std::fabs(rise - fall) * (1 + 0x1p-50);
            double& block = curvatureBlocks_[j / kCurvatureBlock];
            block = std::max(block, curvature);
        }
    }
    if (trackDisplacement_) {
        // east_ and north_ are kept beside their sums because straightLength takes the start
        // point's own step as the first term of its sequential sum.
        east_.assign(count, 0.0);
        north_.assign(count, 0.0);
        for (std::size_t j = 0; j < count; ++j) {
            const Displacement step = alongCourse(steps_.distance(first + j), points[first + j].course);
            east_[j] = step.east;
            north_[j] = step.north;
            // A non-finite component from any step makes the fast path unusable for the whole
            // segment.
            if (!std::isfinite(step.east) || !std::isfinite(step.north)) usable_ = false;
        }
        eastSteps_.assign(count, [&](std::size_t j) { return east_[j]; });
        northSteps_.assign(count, [&](std::size_t j) { return north_[j]; });
    }
}

MeasureResult FastMeasure::operator()(std::size_t& position, Candidate& run) {
    // Alpha runs and projected distance runs are never estimated here; they go through
    // measureExactly, as does any walk whose bounds stay undecided (nullopt).
    const bool projectedDistance = options_.projected && isDistanceCategory(category_) && !alpha_;
    if (usable_ && !alpha_ && !projectedDistance) {
        const std::optional<MeasureResult> result = measureAlongSums(position, run);
        if (result) return *result;
    }
    return measureExactly(position, run);
}

MeasureResult FastMeasure::measureExactly(std::size_t& position, Candidate& run) const {
    return measureCandidate(ctx_, position, category_, segment_.end, options_, run);
}

bool FastMeasure::windowFilled(std::int64_t durationMs) const {
    // Example: a 10 s window counts as filled at 9998 ms, since 9998 + 2 reaches 10000.
    return static_cast<double>(durationMs + 2) >= window_ * 1000;  // 2 ms slack, as the walk
}

std::optional<MeasureResult> FastMeasure::measureAlongSums(std::size_t& position, Candidate& run) {
    const std::size_t s = position;
    const auto points = ctx_.points;
    // Positional tracking measures from the point before the start, so it needs s >= 1 and a start
    // status of exactly 1; position is left unchanged on this NoRun.
    if (!steps_.accepted(s) || (trackPositions_ && (s < 1 || points[s].status != 1))) {
        run = noRun(s);
        return MeasureResult::NoRun;
    }
    Walk walk;
    walk.start = s;
    walk.firstTerm = steps_.distance(s);
    walk.firstMs = roundedMs(points[s].stepSeconds * 1000);
    // In modes above 0 the start point's step counts half, in both length and time; the integer
    // halving truncates, so 1001 ms gives 500.
    if (mode_ > 0) {
        walk.firstTerm = walk.firstTerm / 2;
        walk.firstMs = walk.firstMs / 2;
    }
    // No window may extend past the next stop after s; reaching that stop means the window never
    // filled.
    const std::size_t stop = steps_.nextStop(s + 1);
    const std::optional<std::size_t> end = isTimeCategory(category_) ? timeWindowEnd(s, walk.firstMs, stop)
                                                                     : distanceWindowEnd(s, walk.firstTerm, stop);
    if (!end) return std::nullopt;
    MeasureResult result = MeasureResult::Found;
    // Except for the 24-hour category at the data's end, an unfilled window yields NoRun with
    // position moved to stop, so the caller continues from there.
    if (*end == stop) {
        position = stop;
        if (category_ != kCategory24hours || !steps_.dataEndAt(stop)) {
            run = noRun(s);
            return MeasureResult::NoRun;
        }
        // The 24-hour result is the distance of what there is.
        walk.last = stop - 1;
        walk.atSegmentEnd = true;
        result = MeasureResult::FoundAtSegmentEnd;
    } else {
        // The walk ends at the first point that fills the window, and the caller resumes from it.
        position = *end;
        walk.last = *end;
    }
    const std::optional<Candidate> measured = finish(walk);
    if (!measured) return std::nullopt;
    run = *measured;
    return result;
}

std::optional<std::size_t> FastMeasure::timeWindowEnd(std::size_t s, std::int64_t firstMs, std::size_t stop) {
    const auto points = ctx_.points;
    // filledAt(i) adds the start's share to the time from s to i as exact integers, so this search
    // needs no bound and always returns a value.
    const auto filledAt = [&](std::size_t i) { return windowFilled(firstMs + (points[i].timeMs - points[s].timeMs)); };
    // Starting from the previous end clamped into [s, stop], the loops step back while the point
    // before still fills the window and forward while it does not. This leaves e at the first
    // filling point or at stop.
    std::size_t e = std::min(std::max(windowEnd_, s), stop);
    while (e > s && filledAt(e - 1)) --e;
    while (e < stop && !filledAt(e)) ++e;
    windowEnd_ = e;
    return e;
}

std::optional<std::size_t> FastMeasure::distanceWindowEnd(std::size_t s, double firstTerm, std::size_t stop) {
    // length(i) bounds firstTerm + distance(s + 1) + ... + distance(i), added in that order.
    const auto length = [&](std::size_t i) { return steps_.distanceSum(firstTerm, s + 1, i + 1); };
    std::size_t e = std::min(std::max(windowEnd_, s), stop);
    while (e > s && length(e - 1).value() >= window_) --e;
    while (e < stop && length(e).value() < window_) ++e;
    windowEnd_ = e;
    // Unfilled before e, filled at e (unless the walk stops there first). Lengths only grow, so
    // the bound at e - 1 also holds for every earlier point.
    if (e > s && reaches(length(e - 1), window_) != Decided::No) return std::nullopt;
    if (e < stop && reaches(length(e), window_) != Decided::Yes) return std::nullopt;
    return e;
}

std::optional<Candidate> FastMeasure::finish(const Walk& walk) const {
    const auto points = ctx_.points;
    const std::size_t s = walk.start;
    const std::size_t last = walk.last;
    // Time from the start's share through the last point; when last == s it is just firstMs.
    std::int64_t durationMs = walk.firstMs + (points[last].timeMs - points[s].timeMs);
    // Before any extension the start point is also the last one.
    const double lastDistance = steps_.distance(last);
    const double lastSpeed = steps_.speed(last);
    // Duration of the last step, used to trim an interpolated overshoot when the cut falls at the
    // end.
    const std::int64_t lastDurationMs = last > s ? points[last].timeMs - points[last - 1].timeMs : walk.firstMs;
    Bounded w = steps_.distanceSum(walk.firstTerm, s + 1, last + 1);
    if (mode_ > 0) {
        // In modes above 0 the last point also counts half: a 1.0 s step removes 500 ms, and half
        // its distance comes off w.
        durationMs -= roundedMs(points[last].stepSeconds * 500);
        w = w - Bounded::exact(lastDistance / 2);
    }
    Bounded seconds =
        Bounded::exact(category_ == kCategory24hours ? 86400.0 : static_cast<double>(durationMs) / 1000);
    // Projected time runs replace the path length with the straight distance between the walk's
    // ends.
    if (options_.projected && isTimeCategory(category_)) w = straightLength(walk);
    // Interpolation trims the overshoot w - window out of the time, so the run ends up exactly
    // window_ long.
    const bool interpolated = options_.interpolate && isDistanceCategory(category_) && category_ > kCategoryMaximum;
    if (interpolated) {
        const Bounded excess = w - Bounded::exact(window_);
        const double firstDuration = static_cast<double>(walk.firstMs);
        const Bounded firstShare = Bounded::exact(walk.firstTerm);
        bool cutAtStart = false;
        // firstTerm * 3600 / firstMs is the start share's speed in metres per millisecond times
        // 3600, i.e. km/h; for example, 2 m in 1000 ms gives 7.2. The overshoot can come off the
        // start only when that share is slower than the last step and the overshoot fits inside
        // it. An undecided comparison falls back to the exact walk.
        if (walk.firstTerm * 3600 / firstDuration < lastSpeed) {
            const Decided fits = isLessOrEqual(excess, firstShare);
            if (fits == Decided::Unknown) return std::nullopt;
            cutAtStart = fits == Decided::Yes;
        }
        // The time removed is proportional to the part cut: an excess of 0.5 m from a 2 m share
        // that took 1000 ms removes 0.25 s.
        if (cutAtStart)
            seconds = seconds - Bounded::exact(firstDuration * 0.001) * excess / firstShare;
        else
            seconds = seconds - Bounded::exact(static_cast<double>(lastDurationMs) * 0.001) * excess /
                                    Bounded::exact(lastDistance);
        w = Bounded::exact(window_);
    }
    const Bounded kmhPerMetrePerSecond = Bounded::exact(kKmhPerMetrePerSecond);
    Bounded speed = Bounded::unknown();
    // Simpson and spline modes give the mean speed directly and derive the length from it; the
    // other modes divide length by time.
    if (mode_ == 3 || mode_ == 2) {
        speed = mode_ == 3 ? splineSpeed(walk) : simpsonSpeed(walk);
        w = speed * seconds / kmhPerMetrePerSecond;
    } else {
        speed = w * kmhPerMetrePerSecond / seconds;
    }
    // An unbounded speed cannot rank the candidate, so the run is measured exactly instead.
    if (!speed.isKnown()) return std::nullopt;
    // Interpolated runs report their trimmed time in the length field, since their length is the
    // window itself.
    const Bounded& length = interpolated ? seconds : w;
    return Candidate{speed.value(),  length.value(), last, static_cast<std::uint32_t>(durationMs),
                     s,              estimateError(speed)};
}

Bounded FastMeasure::straightLength(const Walk& walk) const {
    const auto points = ctx_.points;
    // With positions, this is the ECEF distance from the point before the start to the last point;
    // measureAlongSums ensures that earlier point exists by refusing s < 1.
    if (trackPositions_) return Bounded::exact(ecefDistance(ecefOf(points[walk.last]), ecefOf(points[walk.start - 1])));
    // With displacements, the start's own step is the first term and steps start + 1 to last
    // follow, so from and to index the sums just past it.
    const std::size_t from = walk.start - segment_.first + 1;
    const std::size_t to = walk.last - segment_.first + 1;
    const Bounded east = eastSteps_.sequentialSum(east_[from - 1], from, to);
    const Bounded north = northSteps_.sequentialSum(north_[from - 1], from, to);
    // The straight length is the norm of the summed east and north steps.
    return sqrtOfNonNegative(east * east + north * north);
}

Bounded FastMeasure::simpsonSpeed(const Walk& walk) const {
    const std::size_t s = walk.start;
    const std::size_t last = walk.last;
    // Weight 4 on the points an odd number of steps after the start.
    const PrefixSums& sums = (s - segment_.first) % 2 == 0 ? simpsonOdd_ : simpsonEven_;
    const Bounded sum = sums.sequentialSum(steps_.speed(s), s - segment_.first + 1, last - segment_.first + 1);
    // The start enters with weight 1 and the last point's weight is reduced by one; for n = 2 this
    // gives (v0 + 4 v1 + 2 v2 - v2) / 6, Simpson's mean.
    return (sum - Bounded::exact(steps_.speed(last))) / Bounded::exact(3 * static_cast<double>(last - s));
}

// The spline's mean needs the sum of its second derivatives M. For the exact solution of the
// spline's equations that sum is (last slope - first slope) + (M1 + M(n-1)) / 6, and no M is
// larger than half the largest right-hand side; the solution the definition computes lies within
// a few units of rounding of it.
Bounded FastMeasure::splineSpeed(const Walk& walk) const {
    const auto points = ctx_.points;
    const std::size_t s = walk.start;
    const std::size_t last = walk.last;
    const std::size_t n = last - s;
    if (n < 3) return Bounded::exact(0.0);
    const std::size_t first = segment_.first;
    // Sum of the point speeds from s to last; less half of each end, this is the trapezoid sum of
    // the n steps.
    const Bounded sumSpeeds = pointSpeeds_.sequentialSum(points[s].speed, s - first + 1, last - first + 1);
    const Bounded halfEnds = (Bounded::exact(points[s].speed) + Bounded::exact(points[last].speed)) / Bounded::exact(2);
    double largest = 0.0;
    // Bound on the right-hand sides over the interior points s + 1 to last - 1, taken per whole
    // block.
    for (std::size_t b = (s + 1 - first) / kCurvatureBlock; b <= (last - 1 - first) / kCurvatureBlock; ++b)
        largest = std::max(largest, curvatureBlocks_[b]);
    const double slopes =
        (points[last].speed - points[last - 1].speed) - (points[s + 1].speed - points[s].speed);
    const double count = static_cast<double>(n);
    // The error of sumSecond covers the M terms through largest / 6, the rounding in the solved M
    // growing with n and n², and the rounding of the two slopes.
    const double error = largest / 6 * (1 + 0x1p-40) + (2048 * count + count * count) * 0x1p-52 * largest +
                         0x1p-50 * std::fabs(slopes);
    const Bounded sumSecond = Bounded::around(slopes, error);
    // Mean speed: the trapezoid sum less the sum of M over 12, divided by n.
    return (sumSpeeds - halfEnds - (sumSecond - Bounded::exact(0.0)) / Bounded::exact(12)) / Bounded::exact(count);
}

}  // namespace velarun
