#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "velarun/analysis/Bounded.h"
#include "velarun/analysis/RunSearch.h"

namespace velarun {

// No run from `start`, as MeasureRun leaves it.
inline Candidate noRunFrom(std::size_t start) {
    Candidate run;
    run.start = start;
    return run;
}

// A run whose end and duration are known, whose speed is an estimate within `speedError` of the
// measured one (0: the measured speed itself, and the length is measured too) and whose length is
// an estimate.
inline Candidate estimatedRun(double speed, double speedError, double length, std::size_t end, std::int64_t endTimeMs,
                              std::int64_t durationMs, std::size_t start) {
    // Rounded up (a normal float rounds by less than 2^-24), and never 0 (nor below the normal
    // floats) for an estimate, however close its bound.
    const float rounded = static_cast<float>(speedError * (1 + 0x1p-20));
    const float error = speedError == 0.0 ? 0.0f : std::max(rounded, 1e-30f);
    return {speed, length, end, static_cast<std::uint32_t>(durationMs), error, endTimeMs, start};
}

// The same from bounds: measured when both are 0.
inline Candidate estimatedRun(const Bounded& speed, const Bounded& length, std::size_t end, std::int64_t endTimeMs,
                              std::int64_t durationMs, std::size_t start) {
    const bool measured = speed.isExact() && length.isExact();
    return estimatedRun(speed.value(), measured ? 0.0 : std::max(speed.error(), 1e-300), length.value(), end,
                        endTimeMs, durationMs, start);
}

}  // namespace velarun
