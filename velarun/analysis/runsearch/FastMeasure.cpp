/*
 * Measures candidate runs from prefix sums, reach pointers and trees instead of walking each run,
 * and falls back to the full walk in measureCandidate whenever a shortcut cannot decide. prepare
 * must run for a category and segment before the call operator. It picks one way of measuring
 * (alpha runs, straight projected-distance runs, or sums along the steps), builds what that way
 * needs, and clears usable_ when data or memory falls short. Results carry Bounded errors, and any
 * comparison the bounds cannot settle returns nothing, which sends that start to the walk.
 */
#include "velarun/analysis/runsearch/FastMeasure.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/runsearch/CandidateCollection.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/runsearch/RunEstimate.h"

namespace velarun {

using analysis_constants::kKmhPerMetrePerSecond;

namespace {

constexpr std::size_t kCurvatureBlock = 32;

}  // namespace

// Plain means no alpha run, integration mode 0, no projection and no interpolated distance; only
// these runs reach finishPlain.
bool isPlainCategory(const AnalysisSettings& settings, int category) {
    const RunOptions options = RunOptions::forCategory(settings, category);
    return !isAlphaCategory(category) && IntegrationModeFor(settings, category) == 0 && !options.projected &&
           !(options.interpolate && isDistanceCategory(category));
}

Candidate measurePlainRun(const StepSeries& steps, int category, const Candidate& estimate) {
    const std::size_t s = estimate.start;
    const std::size_t last = estimate.endIndex;
    // Adds the step distances in walk order from the start's own step. Duration is the start's
    // step plus the time span. Example: 3 steps of 10 m, a 1000 ms start step and a 2000 ms span
    // give 30 m in 3 s, or 36 km/h; the 24-hour category always divides by 86400 s.
    double length = steps.distance(s);
    for (std::size_t k = s + 1; k <= last; ++k) length += steps.distance(k);
    const std::int64_t durationMs = steps.stepMs(s) + (steps.timeMs(last) - steps.timeMs(s));
    const double seconds = category == kCategory24hours ? 86400.0 : static_cast<double>(durationMs) / 1000;
    const double speed = length * kKmhPerMetrePerSecond / seconds;
    return estimatedRun(speed, 0.0, length, last, steps.timeMs(last), durationMs, s);
}

void FastMeasure::prepare(const RunContext& ctx, int category, const SegmentRange& segment, SegmentSeries& series,
                          bool seriesUsable) {
    // Every per-category field is set before the early return, so an unusable series still leaves
    // the context, category, segment and options the walk fallback in operator() needs.
    ctx_ = &ctx;
    category_ = category;
    segment_ = segment;
    options_ = RunOptions::forCategory(ctx.settings, category);
    window_ = ctx.settings.categoryWindow[static_cast<std::size_t>(category)];
    mode_ = IntegrationModeFor(ctx.settings, category);
    alpha_ = isAlphaCategory(category);
    projectedDistance_ = options_.projected && isDistanceCategory(category);
    // Alpha runs always need positions. Projected lengths use positions when the device gives no
    // speeds, and course steps when it does.
    trackPositions_ = alpha_ || (options_.projected && !ctx.deviceSpeeds());
    trackDisplacement_ = options_.projected && ctx.deviceSpeeds() && !alpha_;
    plain_ = isPlainCategory(ctx.settings, category);
    steps_ = &series.steps();
    positions_ = nullptr;
    courses_ = nullptr;
    alphaRuns_.reset();
    straightRuns_.reset();
    windowReach_.emplace(window_, false);
    timeEnd_ = 0;
    usable_ = seriesUsable;
    if (!usable_) return;
    try {
        if (mode_ >= 2 && !prepareModeSums()) usable_ = false;
        if (trackPositions_ && (positions_ = series.positions()) == nullptr) usable_ = false;
        if (trackDisplacement_ && (courses_ = series.courses(ctx)) == nullptr) usable_ = false;
        if (usable_ && alpha_)
            alphaRuns_.emplace(ctx, category, *steps_, *positions_, series.alphaLeaves(ctx.settings.alphaRadius));
        if (usable_ && projectedDistance_) {
            // Projected distance follows the course path when device speeds are used, else the
            // positions.
            const PathTree* path = trackDisplacement_ ? series.coursePath() : positions_;
            if (path == nullptr) usable_ = false;
            else straightRuns_.emplace(ctx, category, *steps_, *path, courses_);
        }
    } catch (const std::bad_alloc&) {
        // Walking every run needs no more memory.
        usable_ = false;
    }
}

bool FastMeasure::prepareModeSums() {
    const std::size_t first = segment_.first;
    const std::size_t count = segment_.end - first;
    // Mode 2 keeps two weighted sums so that each start can pick the one that puts weight 4 on the
    // points an odd number of steps after it. Higher modes need finite point speeds, their sums
    // and, per block of 32 points, the largest rounded-up curvature that splineSpeed bounds with.
    if (mode_ == 2) {
        // The Simpson weights 4, 2, 4, ... count from the start point.
        const auto weighted = [&](int oddWeight) {
            // oddWeight is captured by value because weighted has returned before assign calls the
            // lambda. For weighted(4), offset 1 gets weight 4 and offset 2 gets weight 2.
            return [&, oddWeight](std::size_t j) { return (j % 2 == 1 ? oddWeight : 6 - oddWeight) * steps_->speed(first + j); };
        };
        simpsonOdd_.assign(count, weighted(4));
        simpsonEven_.assign(count, weighted(2));
        return true;
    }
    const auto v = [&](std::size_t j) { return steps_->pointSpeed(first + j); };
    for (std::size_t j = 0; j < count; ++j)
        if (!std::isfinite(v(j))) return false;
    pointSpeeds_.assign(count, v);
    // count/32 + 1 blocks keep j/32 in range for every j below count: count 64 gives 3 blocks, and
    // j = 62 falls in block 1.
    curvatureBlocks_.assign(count / kCurvatureBlock + 1, 0.0);
    // Interior points only, since each needs a neighbour on both sides.
    for (std::size_t j = 1; j + 1 < count; ++j) {
        const double rise = v(j + 1) - v(j);
        const double fall = v(j) - v(j - 1);
        // Rounded up: at least 6 |rise - fall| of the rounded differences.
        const double curvature = 6 * std::fabs(rise - fall) * (1 + 0x1p-50);
        double& block = curvatureBlocks_[j / kCurvatureBlock];
        block = std::max(block, curvature);
    }
    return true;
}

MeasureResult FastMeasure::operator()(std::size_t& position, Candidate& run) {
    if (usable_) {
        // The fast path works on a copy, so when it fails or cannot decide, position still holds
        // the start for the walk.
        std::size_t reached = position;
        MeasureOutcome result = std::nullopt;
        // An open run is walked below, which writes the whole candidate again.
        try {
            result = alpha_ ? alphaRuns_->measure(reached, run)
                            : projectedDistance_ ? measureStraight(reached, run) : measureAlongSums(reached, run);
        } catch (const std::bad_alloc&) {
            // The boxes of a tree did not fit: walk this run, and every later one.
            usable_ = false;
        }
        if (result) {
            position = reached;
            return *result;
        }
    }
    return measureCandidate(*ctx_, position, category_, segment_.end, options_, run);
}

FastMeasure::Walk FastMeasure::startingAt(std::size_t s) const {
    Walk walk;
    walk.start = walk.last = s;
    walk.firstTerm = steps_->distance(s);
    walk.firstMs = steps_->stepMs(s);
    if (mode_ > 0) {
        // The integration rules give the end points half weight.
        walk.firstTerm = walk.firstTerm / 2;
        // Integer halving: a 1001 ms first step counts as 500 ms.
        walk.firstMs = walk.firstMs / 2;
    }
    return walk;
}

bool FastMeasure::windowFilled(std::int64_t durationMs) const {
    // For example, a 60 s window is filled from 59,998 ms on.
    return static_cast<double>(durationMs + 2) >= window_ * 1000;  // 2 ms slack, as the walk
}

MeasureOutcome FastMeasure::measureAlongSums(std::size_t& position, Candidate& run) {
    const std::size_t s = position;
    writeNoRun(run, s);
    // Starts are refused when they are not accepted, or, when positions are tracked, when they
    // have no previous point or no clean step. straightLength measures from the point before the
    // start.
    if (!steps_->accepted(s) || (trackPositions_ && (s < 1 || !steps_->clean(s)))) return MeasureResult::NoRun;
    Walk walk = startingAt(s);
    const std::size_t stop = steps_->nextStop(s + 1);
    std::size_t end = stop;
    if (isTimeCategory(category_)) {
        end = timeWindowEnd(s, walk.firstMs, stop);
    } else {
        // ReachPointer gives the first point where the summed distance reaches the window, or
        // kOpen when the bounds leave that open.
        end = windowReach_->find(*steps_, s, walk.firstTerm, stop);
        if (end == ReachPointer::kOpen) return std::nullopt;
    }
    MeasureResult result = MeasureResult::Found;
    walk.last = end;
    if (end == stop) {
        // The 24-hour result is the distance of what there is.
        if (category_ != kCategory24hours || !steps_->dataEndAt(stop)) {
            // The segment ran out before the window filled; collectFromStarts resumes after stop.
            position = stop;
            return MeasureResult::NoRun;
        }
        walk.last = stop - 1;
        result = MeasureResult::FoundAtSegmentEnd;
    }
    bool measured = false;
    // Runs of a single point go through finish, which handles a last point equal to the start.
    if (plain_ && walk.last > s) {
        measured = finishPlain(walk, run);
    } else {
        walk.length = steps_->distanceSum(walk.firstTerm, s + 1, walk.last + 1);
        measured = finish(walk, run);
    }
    if (!measured) return std::nullopt;
    position = end;
    return result;
}

MeasureOutcome FastMeasure::measureStraight(std::size_t& position, Candidate& run) {
    const std::size_t s = position;
    StraightEnd end;
    // straightRuns_ moves position itself. Only Found goes on to finish; any other result passes
    // through with the run written as no run.
    const MeasureOutcome result = straightRuns_->measure(position, end);
    writeNoRun(run, s);
    if (!result || *result != MeasureResult::Found) return result;
    Walk walk = startingAt(s);
    walk.last = end.last;
    walk.length = end.length;
    walk.straightFromStart = end.fromStart;
    if (!finish(walk, run)) return std::nullopt;
    return result;
}

std::size_t FastMeasure::timeWindowEnd(std::size_t s, std::int64_t firstMs, std::size_t stop) {
    // Within a run times strictly increase, so the duration only grows.
    const std::int64_t startMs = steps_->timeMs(s);
    const auto filledAt = [&](std::size_t i) { return windowFilled(firstMs + (steps_->timeMs(i) - startMs)); };
    std::size_t e = std::min(std::max(timeEnd_, s), stop);
    while (e > s && filledAt(e - 1)) --e;
    while (e < stop && !filledAt(e)) ++e;
    timeEnd_ = e;
    return e;
}

bool FastMeasure::finish(const Walk& walk, Candidate& run) const {
    const StepSeries& steps = *steps_;
    const std::size_t s = walk.start;
    const std::size_t last = walk.last;
    // Duration is the start's first term in ms plus the span to the last point.
    std::int64_t durationMs = walk.firstMs + (steps.timeMs(last) - steps.timeMs(s));
    // Before any extension the start point is also the last one.
    const double lastDistance = steps.distance(last);
    const double lastSpeed = steps.speed(last);
    const std::int64_t lastDurationMs = last > s ? steps.timeMs(last) - steps.timeMs(last - 1) : walk.firstMs;
    Bounded w = walk.length;
    if (mode_ > 0) {
        // With integration the last point also counts half: half its step comes off the duration
        // and half its distance off the length.
        durationMs -= steps.halfStepMs(last);
        w = w - Bounded::exact(lastDistance / 2);
    }
    Bounded seconds =
        Bounded::exact(category_ == kCategory24hours ? 86400.0 : static_cast<double>(durationMs) / 1000);
    // Projected time categories replace the summed length with the straight line from start to
    // end.
    if (options_.projected && isTimeCategory(category_)) w = straightLength(walk);
    const bool interpolated = options_.interpolate && isDistanceCategory(category_) && category_ > kCategoryMaximum;
    if (interpolated) {
        // The excess over the window is cut from the slower end of the run.
        const Bounded excess = w - Bounded::exact(window_);
        const double firstDuration = static_cast<double>(walk.firstMs);
        const Bounded firstShare =
            walk.straightFromStart ? w - *walk.straightFromStart : Bounded::exact(walk.firstTerm);
        bool cutAtStart = false;
        // The start is the slower end when its first term per first duration, scaled by 3600, is
        // below the last point's speed. Even then the cut is made at the start only when the
        // bounds prove the excess fits in the start's share.
        if (walk.firstTerm * 3600 / firstDuration < lastSpeed) {
            const Decided fits = isLessOrEqual(excess, firstShare);
            if (fits == Decided::Unknown) return false;
            cutAtStart = fits == Decided::Yes;
        }
        // Time is cut in proportion to the excess: 5 m over a 10 m first share lasting 2000 ms
        // takes off 1 s.
        if (cutAtStart)
            seconds = seconds - Bounded::exact(firstDuration * 0.001) * excess / firstShare;
        else
            seconds = seconds - Bounded::exact(static_cast<double>(lastDurationMs) * 0.001) * excess /
                                    Bounded::exact(lastDistance);
        w = Bounded::exact(window_);
    }
    const Bounded kmhPerMetrePerSecond = Bounded::exact(kKmhPerMetrePerSecond);
    Bounded speed = Bounded::unknown();
    if (mode_ == 3 || mode_ == 2) {
        speed = mode_ == 3 ? splineSpeed(walk) : simpsonSpeed(walk);
        // Integration rules give the speed first, and the length is derived back from speed times
        // seconds.
        w = speed * seconds / kmhPerMetrePerSecond;
    } else {
        speed = w * kmhPerMetrePerSecond / seconds;
    }
    // For interpolated runs the length slot gets the shortened seconds; otherwise it gets the
    // metres.
    const Bounded& length = interpolated ? seconds : w;
    // An unknown bound returns false, so the caller gets nothing and the run is walked.
    if (!speed.isKnown() || !length.isKnown()) return false;
    writeEstimatedRun(run, speed, length, last, steps.timeMs(last), durationMs, s);
    return true;
}

// Most runs: speed = length * 3.6 / seconds, with one division and the bound worked out directly.
// The estimate and the walk each round twice after the sum, by 2^-53 at most each time.
bool FastMeasure::finishPlain(const Walk& walk, Candidate& run) const {
    const StepSeries& steps = *steps_;
    const std::size_t s = walk.start;
    const std::size_t last = walk.last;
    double lengthError = 0.0;
    const double length = steps.distanceEstimate(walk.firstTerm, s + 1, last + 1, lengthError);
    const std::int64_t durationMs = walk.firstMs + (steps.timeMs(last) - steps.timeMs(s));
    const double seconds = category_ == kCategory24hours ? 86400.0 : static_cast<double>(durationMs) / 1000;
    const double perMetre = kKmhPerMetrePerSecond / seconds;
    const double speed = length * perMetre;
    // The length error is scaled by the rate and rounded up. 2^-50 of the speed covers the two
    // roundings of the estimate and the two of the walk.
    const double speedError = lengthError * std::fabs(perMetre) * (1 + 0x1p-50) + 0x1p-50 * std::fabs(speed);
    if (!std::isfinite(speed) || !std::isfinite(speedError)) return false;
    // The error is kept at least 1e-300, so it is never 0.
    writeEstimatedRun(run, speed, std::max(speedError, 1e-300), length, last, steps.timeMs(last), durationMs, s);
    return true;
}

Bounded FastMeasure::straightLength(const Walk& walk) const {
    if (trackPositions_) {
        const PathTree& positions = *positions_;
        const std::size_t first = segment_.first;
        // Both indices are offsets from the segment's first point, and the distance is measured
        // from the point before the start.
        return Bounded::exact(ecefDistance(positions[walk.last - first], positions[walk.start - 1 - first]));
    }
    return courses_->length(walk.start, walk.last);
}

Bounded FastMeasure::simpsonSpeed(const Walk& walk) const {
    const std::size_t s = walk.start;
    const std::size_t last = walk.last;
    // Weight 4 on the points an odd number of steps after the start.
    const PrefixSums& sums = (s - segment_.first) % 2 == 0 ? simpsonOdd_ : simpsonEven_;
    const Bounded sum = sums.sequentialSum(steps_->speed(s), s - segment_.first + 1, last - segment_.first + 1);
    // Subtracting one speed from the last point leaves it weight 1 when the step count is even.
    // With n = 2 and speeds a, b, c the result is (a + 4b + 2c - c) / 6 = (a + 4b + c) / 6,
    // Simpson's mean.
    return (sum - Bounded::exact(steps_->speed(last))) / Bounded::exact(3 * static_cast<double>(last - s));
}

// The spline's mean needs the sum of its second derivatives M. For the exact solution of the
// spline's equations that sum is (last slope - first slope) + (M1 + M(n-1)) / 6, and no M is
// larger than half the largest right-hand side; the solution the definition computes lies within
// a few units of rounding of it, and its sum within n units more.
Bounded FastMeasure::splineSpeed(const Walk& walk) const {
    const std::size_t first = segment_.first;
    const std::size_t s = walk.start - first;
    const std::size_t last = walk.last - first;
    const std::size_t n = last - s;
    // Fewer than 3 steps gives an exact 0.
    if (n < 3) return Bounded::exact(0.0);
    const auto v = [&](std::size_t j) { return steps_->pointSpeed(first + j); };
    const Bounded sumSpeeds = pointSpeeds_.sequentialSum(v(s), s + 1, last + 1);
    const Bounded halfEnds = (Bounded::exact(v(s)) + Bounded::exact(v(last))) / Bounded::exact(2);
    double largest = 0.0;
    // The blocks cover the interior points s+1..last-1, whose curvature bounds every M of this
    // run.
    for (std::size_t b = (s + 1) / kCurvatureBlock; b <= (last - 1) / kCurvatureBlock; ++b)
        largest = std::max(largest, curvatureBlocks_[b]);
    const double slopes = (v(last) - v(last - 1)) - (v(s + 1) - v(s));
    const double count = static_cast<double>(n);
    const double error = largest / 6 * (1 + 0x1p-40) + (4096 * count + count * count) * 0x1p-52 * largest +
                         0x1p-50 * std::fabs(slopes);
    const Bounded sumSecond = Bounded::around(slopes, error);
    // The trapezoid mean less the sum of second derivatives over 12, divided by the number of
    // steps.
    return (sumSpeeds - halfEnds - (sumSecond - Bounded::exact(0.0)) / Bounded::exact(12)) / Bounded::exact(count);
}

}  // namespace velarun
