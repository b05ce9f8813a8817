#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "velarun/analysis/gates/GateFrame.h"
#include "velarun/analysis/gates/GateMode.h"
#include "velarun/model/Session.h"

namespace velarun {

// A pass through the gates, timed between its start and finish crossings.
struct GatePass {
    double speed = 0.0;  // km/h
    std::int64_t finishMs = 0;
    std::int64_t timeMs = 0;       // finish instant minus start instant
    std::uint32_t durationMs = 0;  // from the point before the start crossing to the end point
    int startIndex = 0;            // the point before the start crossing
    int endIndex = 0;              // the point after the finish
    double path = 0.0;             // metres travelled between the crossings
    double heading = 0.0;          // degrees, start crossing to finish
    // Start crossing, then each gate crossing (several gates) or the finish (buoy course).
    std::vector<std::int64_t> instants;
};

// Finds the passes of one segment after the other. Each segment starts afresh: no pass and no
// entry-gate arming carries over.
class GatePassSearch {
public:
    GatePassSearch(const Session& session, const GateFrame& frame, GateMode mode);

    // Points first + 1 to end - 1; every completed pass is handed over as found.
    void searchSegment(std::size_t first, std::size_t end, const std::function<void(const GatePass&)>& completed);

private:
    // One track step on the plane, as the pass sees it.
    struct Step {
        std::size_t j = 0;
        std::int64_t previousMs = 0;
        std::int64_t currentMs = 0;
        PlaneVector start;
        PlaneVector end;
        PlaneVector real;       // the real position of point j
        PlaneVector direction;  // device speeds: (sin c, cos c) of the course
        double distance = 0.0;  // device speeds: the dead-reckoned length
        double length() const;
        bool deviceSpeeds = false;
    };

    struct PassInProgress {
        bool running = false;
        PlaneVector crossingPoint;
        std::int64_t startMs = 0;
        int startIndex = 0;
        double path = 0.0;
        int nextGate = 1;  // several gates: the gate to cross next, counted from 0
        PlaneVector lastEnd;
        std::vector<std::int64_t> instants;
    };

    Step stepTo(std::size_t j) const;
    void processStep(Step& step);
    bool tryStart(Step& step);
    std::optional<double> startCrossing(const Step& step) const;
    void continuePass(Step& step);
    void continueSingle(Step& step);
    void continueSeveralGates(Step& step);
    void continueBuoyCourse(Step& step);
    void complete(const Step& step, std::int64_t finishMs, PlaneVector finishPoint);
    void cancel();

    const Session& session_;
    std::span<const TrackPoint> points_;
    const GateFrame& frame_;
    const GateMode mode_;
    const bool deviceSpeeds_;
    const bool filtersOn_;
    const bool entryGate_;
    GateLine startLine_;
    GateLine finishLine_;  // single modes
    GateLine buoyExit_;    // buoy course: side 1-3
    GateLine entryLine_;
    std::vector<GateLine> courseGates_;  // several gates
    PlaneVector courseInside_;           // buoy course: the midpoint of points 1 and 3
    PassInProgress pass_;
    bool armed_ = false;
    std::int64_t armedMs_ = 0;
    const std::function<void(const GatePass&)>* completed_ = nullptr;
};

}  // namespace velarun
