/*
 * Estimates a run's speed error from the accuracies its points report, and stores the estimates in
 * the result rows. RunSpeedError weights the accuracies by integration mode: 0 sums the points
 * plainly, 1 halves the two ends and 2 uses Simpson weights. It returns a weighted mean and twice
 * the standard deviation of the weighted mean speed. chosenSpeedError picks one of the two by
 * setting or by each file's sampling rate, and estimateRunErrors applies this to every filled row.
 */
#include "velarun/analysis/RunSpeedError.h"

#include <cmath>

#include "velarun/analysis/Categories.h"
#include "velarun/model/AutomaticLimits.h"

namespace velarun {

// Variants 1 and 2 select the accuracy fields that match the speed fields the speed pass takes for
// the same variants; any other value uses the plain accuracy.
double speedAccuracyOf(const TrackPoint& point, int dopplerVariant) {
    switch (dopplerVariant) {
        case 1:
            return point.speedAccuracy3d;
        case 2:
            return point.speedAccuracyEcef;
        default:
            return point.speedAccuracy;
    }
}

namespace {

// Number of steps back from n that span the duration, at least 1.
std::size_t stepsSpanning(std::span<const TrackPoint> points, std::size_t n, std::uint32_t durationMs) {
    // Counts back while the time difference stays below the duration. With 1 s spacing and 3000 ms
    // this gives 3. The i <= n test stops the count at the first point of the data.
    std::size_t i = 0;
    while (i <= n && points[n].timeMs - points[n - i].timeMs < static_cast<std::int64_t>(durationMs)) ++i;
    return i < 1 ? 1 : i;
}

}  // namespace

SpeedErrorEstimate RunSpeedError(std::span<const TrackPoint> points, const AnalysisSettings& settings, int category,
                                 std::size_t n, std::uint32_t durationMs, int mode) {
    SpeedErrorEstimate estimate;
    if (n >= points.size()) return estimate;
    const std::size_t f = stepsSpanning(points, n, durationMs);
    // Mode 0 sums the f points of the run, the integration rules also its first end point.
    const std::size_t reach = mode == 0 ? f - 1 : f;
    // The first point is clamped to index 0 when the run reaches back past the start of the data.
    const std::size_t first = reach > n ? 0 : n - reach;
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t k = first; k <= n; ++k) {
        const double a = speedAccuracyOf(points[k], settings.dopplerVariant);
        if (mode == 2) {
            // Simpson weights counted from the end point: 2 at even, 4 at odd distances.
            const bool even = (n - k) % 2 == 0;
            sum += even ? 2 * a : 4 * a;
            squares += even ? 4 * a * a : 16 * a * a;
        } else {
            sum += a;
            squares += a * a;
        }
    }
    if (mode > 0) {
        // Mode 1 reduces both end weights from 1 to 0.5, and their squares from 1 to 0.25, as the
        // trapezoid rule needs.
        const double last = speedAccuracyOf(points[n], settings.dopplerVariant);
        const double start = speedAccuracyOf(points[first], settings.dopplerVariant);
        if (mode == 2) {
            // Mode 2 lowers the end point's weight from 2 to 1 and its square from 4 to 1.
            squares -= 3 * (last * last + start * start);
            sum -= last + start;
        } else {
            squares -= 0.75 * (last * last + start * start);
            sum -= 0.5 * (last + start);
        }
    }
    // Simpson's rule divides by 3 for each step. For example, mode 1 with f = 2 and three
    // accuracies of 1 gives a sum of 2 and a mean of 1. The squares come to 1.5, so the Gaussian
    // estimate is 2·√1.5/2 ≈ 1.22.
    const double divisor = mode == 2 ? static_cast<double>(f * 3) : static_cast<double>(f);
    // The 24-hour plain sum is divided by the number of seconds in a day rather than by the point
    // count.
    estimate.mean = category == kCategory24hours && mode == 0 ? sum / 86400 : sum / divisor;
    estimate.gaussian = squares > 0.0 ? 2 * std::sqrt(squares) / divisor : 0.0;
    return estimate;
}

double chosenSpeedError(const Session& session, const SpeedErrorEstimate& estimate, std::size_t n) {
    bool gaussian = session.analysis.gaussianErrors;
    // With several files, the per-file choice from the sample interval replaces the setting; an
    // unknown file passes an interval of 0.
    if (session.fileCount > 1) {
        const int file = session.sourceFileOfPoint(n);
        const std::int32_t interval = file >= 0 && static_cast<std::size_t>(file) < session.sampleIntervalMs.size()
                                          ? session.sampleIntervalMs[static_cast<std::size_t>(file)]
                                          : 0;
        gaussian = automaticGaussianErrors(interval);
    }
    return gaussian ? estimate.gaussian : estimate.mean;
}

bool hasSpeedErrors(const Session& session) { return session.hasSpeedAccuracy && session.analysis.useDopplerSpeeds; }

void estimateRunErrors(const Session& session, int category, std::span<BestRun> rows, bool twoDevices) {
    const std::span<const TrackPoint> points = session.points.all();
    const int mode = IntegrationModeFor(session.analysis, category);
    // Rows store end indices as int, which are converted to point indices here.
    const auto errorOfRunEndingAt = [&](int endIndex, std::uint32_t durationMs) {
        const auto end = static_cast<std::size_t>(endIndex);
        return chosenSpeedError(session, RunSpeedError(points, session.analysis, category, end, durationMs, mode), end);
    };
    for (BestRun& row : rows) {
        // Rows are filled from the front, so the first empty row ends the filled ones.
        if (row.empty()) break;
        row.error = errorOfRunEndingAt(row.endIndex, row.durationMs);
        // Device 2's run is measured over device 1's duration, ending at its own point.
        if (twoDevices) row.error2 = errorOfRunEndingAt(row.endIndex2, row.durationMs);
    }
}

}  // namespace velarun
