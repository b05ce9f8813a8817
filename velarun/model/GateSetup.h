#pragma once

#include <array>
#include <string>

namespace velarun {

inline constexpr int kMaxGatePoints = 100;

// Gates placed on the track: gate k is the line from point 2k to point 2k + 1; with a single
// pair point 0 is the start and point 1 the finish position.
struct GateSetup {
    std::array<double, kMaxGatePoints> latitude{};
    std::array<double, kMaxGatePoints> longitude{};
    int gatePointCount = 0;
    double trackLength = 500.0;  // metres; negative: start-line mode
    double gateWidth = 50.0;     // metres; 0 buoys; negative: opening angle in degrees
    bool entryGate = false;
    bool multipleGates = false;
    std::array<int, kMaxGatePoints / 2> gateIds{};
    std::string crossingId;
};

}  // namespace velarun
