#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sessiongen/Scenario.h"

namespace velarun::sessiongen {

// The ideal state of the rider at one instant, on the tangent plane of the origin.
struct Motion {
    double eastM = 0.0;
    double northM = 0.0;
    double speedMs = 0.0;
    double headingDeg = 0.0;  // 0 to 360
    double pathM = 0.0;       // path length travelled since the start of the session
};

// A leg placed in time and space: where it starts, how fast, and which way it bends.
struct PlannedLeg {
    LegKind kind = LegKind::Run;
    double startS = 0.0;
    double durationS = 0.0;
    double startEastM = 0.0;
    double startNorthM = 0.0;
    double startHeadingRad = 0.0;
    double startPathM = 0.0;
    double startSpeedMs = 0.0;
    double endSpeedMs = 0.0;
    double radiusM = 0.0;      // turns
    double side = 0.0;         // turns: +1 right, -1 left
    double centreEastM = 0.0;  // turns
    double centreNorthM = 0.0;
    FixQuality quality;

    double endS() const { return startS + durationS; }
    double pathAfter(double elapsedS) const;  // metres travelled since the leg began
    Motion at(double elapsedS) const;
};

// A wild fix: the first fix at or after timeS is written off its true place and/or speed.
struct SpikeEvent {
    double timeS = 0.0;
    double offsetM = 0.0;
    std::optional<double> bearingDeg;
    std::optional<double> speedMs;
};

class Trajectory {
public:
    // Lays the legs of a valid scenario end to end; false with a message when a leg cannot be
    // placed (a turn or a distance without speed).
    static bool plan(const Scenario& scenario, Trajectory& trajectory, std::string& error);

    const std::vector<PlannedLeg>& legs() const { return legs_; }
    const std::vector<SpikeEvent>& spikes() const { return spikes_; }
    double endS() const { return endS_; }  // the session has fixes before this time

private:
    std::vector<PlannedLeg> legs_;
    std::vector<SpikeEvent> spikes_;
    double endS_ = 0.0;
};

}  // namespace velarun::sessiongen
