#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "velarun/model/AnalysisSettings.h"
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

// The estimate the report shows for a run that ends at point n: Gaussian or mean by the
// setting, or per file by its sampling rate when several files are loaded.
double chosenSpeedError(const Session& session, const SpeedErrorEstimate& estimate, std::size_t n);

}  // namespace velarun
