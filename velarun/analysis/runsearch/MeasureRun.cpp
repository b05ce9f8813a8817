/*
 * Walks one run from a start point, adding each point's step contribution until the category's
 * distance or time window is filled, then turns the sums into a speed. With a nonzero integration
 * mode the end points count half; mode 2 takes the speed from a Simpson sum and mode 3 from the
 * cruncher's spline. Alpha runs also track positions and keep the fastest end that comes back
 * within the radius of the start's predecessor. The order is begin, repeated extend until the
 * window fills, then finish. `start` always leaves holding the point where the walk stopped, so
 * the caller resumes there.
 */
#include "velarun/analysis/runsearch/MeasureRun.h"

#include <cmath>
#include <optional>

#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/runsearch/Displacement.h"

namespace velarun {

using namespace analysis_constants;

namespace {

std::int64_t roundedMs(double ms) { return std::llround(ms); }

// One walk from a start point to the end of its window.
class RunWalk {
public:
    RunWalk(const RunContext& ctx, int category, std::size_t segmentEnd, const RunOptions& options)
        : ctx_(ctx),
          points_(ctx.points),
          category_(category),
          segmentEnd_(segmentEnd),
          options_(options),
          window_(ctx.settings.categoryWindow[static_cast<std::size_t>(category)]),
          mode_(IntegrationModeFor(ctx.settings, category)),
          alpha_(isAlphaCategory(category)),
          trackPositions_(alpha_ || (options.projected && !ctx.deviceSpeeds())),
          trackDisplacement_(options.projected && ctx.deviceSpeeds() && !alpha_) {}

    MeasureResult measure(std::size_t& start, MeasuredRun& run) {
        run = {};
        s_ = i_ = start;
        if (!begin()) return MeasureResult::NoRun;
        bool atSegmentEnd = false;
        for (;;) {
            if (windowFilled()) break;
            if (alpha_ && beyondRadius_) {
                considerAlphaEnd();
                if (w_ > window_) break;
            }
            ++i_;
            // The stop limit is in seconds and point times are in ms; the time tested is that of
            // the last point already added.
            if (i_ >= segmentEnd_ || (ctx_.stopLimit > 0 && points_[i_ - 1].timeMs >= ctx_.stopLimit * 1000)) {
                // The 24-hour result is the distance of what there is, over 24 hours.
                if (category_ == kCategory24hours) {
                    atSegmentEnd = true;
                    break;
                }
                // A walk that runs out of points or stops at a failed step gives no run and moves
                // `start` to where it stopped.
                start = i_;
                return MeasureResult::NoRun;
            }
            if (!extend()) {
                start = i_;
                return MeasureResult::NoRun;
            }
        }
        start = i_;
        if (alpha_) {
            if (!bestAlpha_) return MeasureResult::NoAlphaEnd;
            run = *bestAlpha_;
            return MeasureResult::Found;
        }
        // At the segment end `i_` is one past the last point, so the run ends at `i_ - 1`.
        finish(atSegmentEnd ? i_ - 1 : i_, run);
        return atSegmentEnd ? MeasureResult::FoundAtSegmentEnd : MeasureResult::Found;
    }

private:
    // The start point's own share of the run and the reference of straight-line measures.
    bool begin() {
        const Contribution first = StepContribution(ctx_, s_, category_);
        if (!first.ok) return false;
        w_ = first.distance;
        durationMs_ = roundedMs(points_[s_].stepSeconds * 1000);
        if (mode_ > 0) {
            // The integration rules give the end points half weight.
            w_ = w_ / 2;
            durationMs_ = durationMs_ / 2;
        }
        simpsonSum_ = first.speed;
        firstLength_ = w_;
        firstDurationMs_ = durationMs_;
        lastSpeed_ = first.speed;
        lastDistance_ = first.distance;
        lastDurationMs_ = durationMs_;
        if (trackPositions_) {
            // Position tracking measures from the start's predecessor, so a start at index 0 or
            // with status other than 1 gives no run.
            if (s_ < 1 || points_[s_].status != 1) return false;
            reference_ = ecefOf(points_[s_ - 1]);
            newest_ = ecefOf(points_[s_]);
        }
        if (trackDisplacement_) {
            firstStep_ = alongCourse(w_, points_[s_].course);
            displacement_ = firstStep_;
        }
        return true;
    }

    bool windowFilled() const {
        if (isDistanceCategory(category_)) return w_ >= window_;
        // For example, a 10 s window counts as filled from 9998 ms.
        if (isTimeCategory(category_)) return static_cast<double>(durationMs_ + 2) >= window_ * 1000;  // 2 ms slack
        return false;
    }

    void considerAlphaEnd() {
        const bool backAtStart = ecefDistance(newest_, reference_) <= ctx_.settings.alphaRadius;
        // An end counts only when it is back within the radius, the length lies in (window/2,
        // window] and the duration is positive.
        if (!backAtStart || !(window_ / 2 < w_ && w_ <= window_) || durationMs_ <= 0) return;
        // Metres per ms times 3600 gives km/h.
        const double speed = w_ * 3600 / static_cast<double>(durationMs_);
        // Only a strictly faster end replaces the kept one, so among equal speeds the earliest end
        // stays.
        if (bestAlpha_ && !(speed > bestAlpha_->speed)) return;
        bestAlpha_ = MeasuredRun{speed, w_, i_, static_cast<std::uint32_t>(durationMs_)};
    }

    bool extend() {
        const Contribution step = StepContribution(ctx_, i_, category_);
        if (!step.ok) return false;
        // Later steps take their duration from point times, while the start point's share comes
        // from its stepSeconds.
        const std::int64_t stepMs = points_[i_].timeMs - points_[i_ - 1].timeMs;
        simpsonSum_ += simpsonWeight_ * step.speed;
        simpsonWeight_ = 6 - simpsonWeight_;  // 4, 2, 4, ...
        if (trackPositions_) {
            newest_ = ecefOf(points_[i_]);
        } else if (trackDisplacement_) {
            const Displacement d = alongCourse(step.distance, points_[i_].course);
            displacement_.east += d.east;
            displacement_.north += d.north;
        }
        // Once set, this stays set, so alpha ends are only considered after the walk has left the
        // radius.
        if (alpha_ && ecefDistance(newest_, reference_) > ctx_.settings.alphaRadius) beyondRadius_ = true;
        if (options_.projected && isDistanceCategory(category_)) {
            const double straight = straightLength();
            // For projected distance runs the length is the straight distance; if that shrinks,
            // the walk ends with no run.
            if (straight < w_) return false;  // the run turns back
            w_ = straight;
        } else {
            w_ += step.distance;
        }
        durationMs_ += stepMs;
        lastSpeed_ = step.speed;
        lastDistance_ = step.distance;
        lastDurationMs_ = stepMs;
        return true;
    }

    double straightLength() const {
        return trackPositions_ ? ecefDistance(newest_, reference_) : displacement_.length();
    }

    // Straight distance from the start point (not its predecessor) to the newest position.
    double straightFromStart() const {
        if (trackPositions_) return ecefDistance(newest_, ecefOf(points_[s_]));
        return Displacement{displacement_.east - firstStep_.east, displacement_.north - firstStep_.north}.length();
    }

    void finish(std::size_t last, MeasuredRun& run) {
        if (mode_ > 0) {
            // stepSeconds * 500 is half the last step in ms, the half weight the end point gets.
            durationMs_ -= roundedMs(points_[last].stepSeconds * 500);
            w_ -= lastDistance_ / 2;
            const Displacement half = alongCourse(lastDistance_ / 2, points_[last].course);
            displacement_.east -= half.east;
            displacement_.north -= half.north;
        }
        // The 24-hour result is always divided by a full day, however much of it the track covers.
        double seconds = category_ == kCategory24hours ? 86400.0 : static_cast<double>(durationMs_) / 1000;
        if (options_.projected && isTimeCategory(category_)) w_ = straightLength();
        const bool interpolated = options_.interpolate && isDistanceCategory(category_) && category_ > kCategoryMaximum;
        if (interpolated) seconds = interpolatedSeconds(seconds);
        double speed = 0.0;
        if (mode_ == 3) {
            speed = ctx_.cruncher.SplineMeanSpeed(points_.subspan(s_, last - s_ + 1));
            // The length follows from the integrated speed, so speed and length stay consistent.
            w_ = speed * seconds / kKmhPerMetrePerSecond;
        } else if (mode_ == 2) {
            // Simpson: the last point was added with weight 2 (even step count); it counts once.
            speed = (simpsonSum_ - lastSpeed_) / (3 * static_cast<double>(last - s_));
            w_ = speed * seconds / kKmhPerMetrePerSecond;
        } else {
            speed = w_ * kKmhPerMetrePerSecond / seconds;
        }
        run.speed = speed;
        run.length = interpolated ? seconds : w_;
        run.endIndex = last;
        run.durationMs = static_cast<std::uint32_t>(durationMs_);
    }

    // Cuts the excess over the window from the slower end of the run, so that the run is
    // exactly the window long, and returns the duration of what is left (seconds).
    double interpolatedSeconds(double seconds) {
        const double excess = w_ - window_;
        const double firstDuration = static_cast<double>(firstDurationMs_);
        const double firstShare = options_.projected ? w_ - straightFromStart() : firstLength_;
        // The cut is taken from the start point only when it is slower than the last step and the
        // excess fits within its share. For example, excess 3 m, first share 10 m and 2000 ms take
        // off 0.6 s; otherwise a last step of 5 m over 1000 ms takes off the same 0.6 s.
        if (firstLength_ * 3600 / firstDuration < lastSpeed_ && excess <= firstShare)
            seconds -= firstDuration * 0.001 * excess / firstShare;
        else
            seconds -= static_cast<double>(lastDurationMs_) * 0.001 * excess / lastDistance_;
        // After the cut the run is exactly the window long.
        w_ = window_;
        return seconds;
    }

    const RunContext& ctx_;
    std::span<const TrackPoint> points_;
    const int category_;
    const std::size_t segmentEnd_;
    const RunOptions options_;
    const double window_;
    const int mode_;
    const bool alpha_;
    const bool trackPositions_;
    const bool trackDisplacement_;

    std::size_t s_ = 0;
    std::size_t i_ = 0;
    double w_ = 0.0;
    std::int64_t durationMs_ = 0;
    double simpsonSum_ = 0.0;
    int simpsonWeight_ = 4;
    double firstLength_ = 0.0;
    std::int64_t firstDurationMs_ = 0;
    double lastSpeed_ = 0.0;
    double lastDistance_ = 0.0;
    std::int64_t lastDurationMs_ = 0;
    EcefPosition reference_;
    EcefPosition newest_;
    Displacement firstStep_;
    Displacement displacement_;
    bool beyondRadius_ = false;
    std::optional<MeasuredRun> bestAlpha_;
};

}  // namespace

MeasureResult MeasureRun(const RunContext& ctx, std::size_t& start, int category, std::size_t segmentEnd,
                         const RunOptions& options, MeasuredRun& run) {
    // Each call builds a fresh walk, so no state carries from one start point to the next.
    return RunWalk(ctx, category, segmentEnd, options).measure(start, run);
}

}  // namespace velarun
