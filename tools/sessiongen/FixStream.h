#pragma once

#include <cstdint>

#include "sessiongen/Fix.h"
#include "sessiongen/Geodesy.h"
#include "sessiongen/Random.h"
#include "sessiongen/Scenario.h"
#include "sessiongen/Trajectory.h"

namespace velarun::sessiongen {

// Samples a planned trajectory on the scenario's time grid, one fix at a time (no allocation
// per fix, so sessions of millions of fixes stream through in seconds).
class FixStream {
public:
    FixStream(const Scenario& scenario, const Trajectory& trajectory);

    // The next fix; false after the last one.
    bool next(Fix& fix);

private:
    double sampleTimeMs(std::int64_t sample);
    void applySpikes(double timeS, double& eastM, double& northM, Fix& fix);
    void updatePositionError(const FixQuality& quality, double timeS);

    const Scenario& scenario_;
    const Trajectory& trajectory_;
    LocalFrame frame_;
    Random noise_;
    Random jitter_;
    Random spikeBearings_;
    std::int64_t sample_ = 0;
    std::size_t leg_ = 0;
    std::size_t spike_ = 0;
    bool breakPending_ = false;
    double errorEastM_ = 0.0;
    double errorNorthM_ = 0.0;
    double errorTimeS_ = -1.0;  // time of the last position error drawn, -1 before the first
};

}  // namespace velarun::sessiongen
