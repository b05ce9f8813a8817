#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "velarun/model/AnalysisSettings.h"
#include "velarun/model/BestRun.h"
#include "velarun/model/Session.h"
#include "velarun/model/TrackPoint.h"

namespace velarun {

// The speed accuracy that belongs to the chosen device speed (km/h).
double speedAccuracyOf(const TrackPoint& point, int dopplerVariant);

struct SpeedErrorEstimate {
    double gaussian = 0.0;  // twice the standard deviation of the weighted mean speed (km/h)
    double mean = 0.0;      // weighted mean of the point speed accuracies (km/h)
};

// Error estimate of a run of the category that ends at point n and lasts durationMs, with the
// weights of the category's integration mode.
SpeedErrorEstimate RunSpeedError(std::span<const TrackPoint> points, const AnalysisSettings& settings, int category,
                                 std::size_t n, std::uint32_t durationMs, int mode);

// The estimate a run that ends at point n is given: Gaussian or mean by the setting, or per file
// by its sampling rate when several files are loaded.
double chosenSpeedError(const Session& session, const SpeedErrorEstimate& estimate, std::size_t n);

// Runs get error estimates when the speeds are the devices' own and come with their accuracy.
bool hasSpeedErrors(const Session& session);

// Gives the filled rows of a category (fastest first, up to the first empty one) their error
// estimates, with two devices also device 2's (`error2`). The analysis calls it once a
// category's rows are taken, so that everything that shows them finds the errors there.
void estimateRunErrors(const Session& session, int category, std::span<BestRun> rows, bool twoDevices);

}  // namespace velarun
