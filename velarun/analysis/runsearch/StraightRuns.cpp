#include "velarun/analysis/runsearch/StraightRuns.h"

#include <algorithm>
#include <cmath>

namespace velarun {

namespace {
constexpr double kRoom = 1e-9;

}  // namespace

StraightRuns::StraightRuns(const RunContext& ctx, int category, const StepSeries& steps, const PathTree& path,
                           const CourseSteps* courses)
    : steps_(steps),
      courses_(courses),
      window_(ctx.settings.categoryWindow[static_cast<std::size_t>(category)]),
      tree_(path) {}

// The first point after s whose straight distance reaches the window, or `stop`.
std::optional<std::size_t> StraightRuns::windowEnd(std::size_t s, std::size_t stop,
                                                   const EcefPosition& reference) const {
    const std::size_t first = steps_.first();
    const double slack = courses_ != nullptr ? courses_->pathSlack(stop - s, window_ * (1 + kRoom)) : 0.0;
    bool open = false;
    // A summed path that lies `slack` off the run's own sums reaches the window no later than
    // where it reaches the window less the slack.
    const std::size_t found = tree_.firstAcross(
        s + 1 - first, stop - first, reference, std::max(window_ - slack, 0.0), false,
        [&](std::size_t j, double distance) {
            if (courses_ == nullptr) return distance >= window_;
            const Decided reached = isLessOrEqual(Bounded::exact(window_), courses_->length(s, first + j));
            open = reached == Decided::Unknown;
            return reached != Decided::No;
        });
    if (open) return std::nullopt;
    return first + found;
}

// The first step is compared with the start's own share of the run.
bool StraightRuns::firstStepCloser(std::size_t s, const EcefPosition& reference) const {
    const double straight = courses_ != nullptr ? courses_->firstTwo(s).length()
                                                : ecefDistance(tree_[s + 1 - steps_.first()], reference);
    return straight < steps_.distance(s);
}

// The first step after s + 1 up to `last` that brings the run closer, or `last` + 1; nothing
// when that cannot be settled without walking.
std::optional<std::size_t> StraightRuns::laterStepCloser(std::size_t s, std::size_t last,
                                                         const EcefPosition& reference) const {
    const std::size_t first = steps_.first();
    if (s + 2 > last) return last + 1;
    const double slack = courses_ != nullptr ? courses_->pathSlack(last + 1 - s, window_ * (1 + kRoom)) : 0.0;
    bool open = false;
    const std::size_t found =
        tree_.firstStepTowards(s + 2 - first, last + 1 - first, reference, slack, [&](std::size_t j) {
            const std::size_t k = first + j;
            if (courses_ == nullptr) return ecefDistance(tree_[j], reference) < ecefDistance(tree_[j - 1], reference);
            if (courses_->isNull(k)) return false;
            const Decided closer = isLess(courses_->length(s, k), courses_->length(s, k - 1));
            open = closer == Decided::Unknown;
            return closer != Decided::No;
        });
    if (open) return std::nullopt;
    return first + found;
}

StraightEnd StraightRuns::endAt(std::size_t s, std::size_t last, const EcefPosition& reference) const {
    if (last == s) return {s, Bounded::exact(steps_.distance(s)), Bounded::exact(0.0)};
    if (courses_ != nullptr) return {last, courses_->length(s, last), courses_->lengthAfterStart(s, last)};
    const EcefPosition& newest = tree_[last - steps_.first()];
    return {last, Bounded::exact(ecefDistance(newest, reference)),
            Bounded::exact(ecefDistance(newest, tree_[s - steps_.first()]))};
}

MeasureOutcome StraightRuns::measure(std::size_t& position, StraightEnd& end) {
    const std::size_t s = position;
    const bool positional = courses_ == nullptr;
    if (!steps_.accepted(s) || (positional && (s < 1 || !steps_.clean(s)))) return MeasureResult::NoRun;
    const EcefPosition reference = tree_[s - 1 - steps_.first()];
    if (steps_.distance(s) >= window_) {
        end = endAt(s, s, reference);
        return MeasureResult::Found;
    }
    const std::size_t stop = steps_.nextStop(s + 1);
    const std::optional<std::size_t> reached = windowEnd(s, stop, reference);
    if (!reached) return std::nullopt;
    // Steps are compared up to the end of the window, or up to the last point the walk can take.
    const std::size_t lastCompared = std::min(*reached, stop - 1);
    if (s + 1 <= lastCompared && firstStepCloser(s, reference)) {
        position = s + 1;
        return MeasureResult::NoRun;
    }
    const std::optional<std::size_t> closer = laterStepCloser(s, lastCompared, reference);
    if (!closer) return std::nullopt;
    if (*closer <= lastCompared) {
        position = *closer;
        return MeasureResult::NoRun;
    }
    if (*reached >= stop) {
        position = stop;
        return MeasureResult::NoRun;
    }
    end = endAt(s, *reached, reference);
    position = *reached;
    return MeasureResult::Found;
}

}  // namespace velarun
