#pragma once

#include <cstdint>
#include <span>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/AnalysisSettings.h"
#include "velarun/model/TrackPoint.h"

namespace velarun {

// What the run search reads, fixed for one analysis pass.
struct RunContext {
    std::span<const TrackPoint> points;
    const AnalysisSettings& settings;
    const CCruncher& cruncher;
    double minSpeedKmh = 0.0;      // minimum analysis speed
    bool fitSession = false;       // the last file read was a FIT file
    std::int64_t stopLimit = 0;    // seconds; 0 none
    std::int64_t firstTimeMs = 0;  // extent of the speed pass
    std::int64_t lastTimeMs = 0;

    bool deviceSpeeds() const { return settings.useDopplerSpeeds; }
};

// The switches a category is measured with: off for the categories of 1 hour and more.
struct RunOptions {
    bool projected = false;
    bool interpolate = false;
    bool oneRunPerLeg = false;

    static RunOptions forCategory(const AnalysisSettings& settings, int category);
};

// What one point adds to a run.
struct Contribution {
    bool ok = false;
    double speed = 0.0;
    double distance = 0.0;
    // speed and distance are the point's own (else both are 0)
    bool pointValues = false;
};

// What the run rules read of one point.
struct PointFacts {
    double speed = 0.0;
    double stepDistance = 0.0;
    std::uint32_t status = 0;
    std::uint8_t mark = 0;
    bool timeGoesOn = true;  // later than the point before it (or the first point)
};

// Whether a run may start at point s.
bool CanStartRun(const RunContext& ctx, std::int64_t s);
// What point k adds to a run of the category; not ok ends the run.
Contribution StepContribution(const RunContext& ctx, std::size_t k, int category);
// The same from what was read of the point.
PointFacts factsOf(const RunContext& ctx, std::size_t k);
Contribution contributionOf(const RunContext& ctx, const PointFacts& point, int category);

}  // namespace velarun
