/*
 * Works out the time range and value scale of the speed plot, and maps pixel columns back to
 * times. speedPlotTimeRange picks the range in priority order. The constructor takes the value
 * axis top from the ramp maximum, raised to at least the minimum analysis speed and then scaled by
 * the vertical zoom. timeAt is the inverse of the header's x() mapping.
 */
#include "velarun/ui/plots/SpeedPlotAxes.h"

#include <algorithm>
#include <cmath>

#include "velarun/analysis/Categories.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/ui/plots/PlotPoints.h"

namespace velarun {

namespace {
constexpr std::int64_t kOverlayMarginMs = 20'000;
}  // namespace

TimeRange speedPlotTimeRange(const PlotInputs& in) {
    const Session& session = in.session;
    const SpeedPlotState& state = in.plots.speed;
    if (state.hasWindow()) return {state.windowStartMs, state.windowEndMs};
    if (in.plots.display.overlayRuns) {
        const int c = session.analysis.currentCategory;
        if (c >= 0 && c < kCategoryCount && !session.results.bestRuns.at(c, 0).empty()) {
            const BestRun& run = session.results.bestRuns.at(c, 0);
            // Pads the fastest run by 20 s on each side. Example: a run ending at 100 000 ms that
            // lasts 10 000 ms gives 70 000 to 120 000 ms.
            return {run.endTimeMs - run.durationMs - kOverlayMarginMs, run.endTimeMs + kOverlayMarginMs};
        }
    }
    return trackTimeRange(session);
}

SpeedPlotAxes::SpeedPlotAxes(const PlotInputs& in, int width, int height)
    : width_(width), height_(height), time_(speedPlotTimeRange(in)) {
    const bool speed = in.plots.display.showSpeed;
    const double m = rampMaximum(in, time_);
    rampTop_ = std::max(in.app.minAnalysisSpeedKnots * kKmhPerKnot, m);
    top_ = rampTop_ * in.plots.speed.verticalZoom;
    // A zero, negative or NaN top fails the test and falls back to 1, so y() never divides by
    // zero.
    if (!(top_ > 0.0) || !std::isfinite(top_)) top_ = 1.0;
    unit_ = speed ? in.session.analysis.unitFactor : 1.0;
}

std::int64_t SpeedPlotAxes::timeAt(double x) const {
    const double span = static_cast<double>(time_.endMs - time_.startMs);
    // The max(1, …) guard keeps a one-pixel-wide plot from dividing by zero. Example: width 101,
    // span 10 000 ms, x 50 gives start + 5 000 ms.
    return time_.startMs + static_cast<std::int64_t>(std::llround(x * span / std::max(1, width_ - 1)));
}

}  // namespace velarun
