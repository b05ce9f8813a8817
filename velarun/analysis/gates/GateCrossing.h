#pragma once

#include <cstdint>
#include <optional>

#include "velarun/analysis/gates/GateFrame.h"

namespace velarun {

// Where a step from `start` to `end` crosses a gate line: the fraction along the step, both
// ends included. Parallel segments never cross.
std::optional<double> crossingFraction(PlaneVector start, PlaneVector end, const GateLine& gate);

// The instant (ms) at a fraction of the step between two point times, rounded to the ms.
inline std::int64_t instantAlong(std::int64_t previousMs, std::int64_t currentMs, double fraction) {
    return static_cast<std::int64_t>(static_cast<double>(previousMs) +
                                     fraction * static_cast<double>(currentMs - previousMs) + 0.5);
}

}  // namespace velarun
