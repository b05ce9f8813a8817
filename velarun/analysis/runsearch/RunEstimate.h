#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "velarun/analysis/runsearch/Bounded.h"
#include "velarun/analysis/runsearch/RunSearch.h"

namespace velarun {

// Candidates are written field by field where they are kept: a measure gives one for every
// start point, and a whole one built aside and copied over is read back before its pieces have
// reached memory, which stalls the processor.

// No run from `start`, as MeasureRun leaves it.
inline void writeNoRun(Candidate& run, std::size_t start) {
    run = Candidate{};
    run.start = static_cast<std::uint32_t>(start);
}

// A run whose end and duration are known, whose speed is an estimate within `speedError` of the
// measured one (0: the measured speed itself, and the length is measured too) and whose length is
// an estimate.
inline void writeEstimatedRun(Candidate& run, double speed, double speedError, double length, std::size_t end,
                              std::int64_t endTimeMs, std::int64_t durationMs, std::size_t start) {
    // Rounded up (a normal float rounds by less than 2^-24), and never 0 (nor below the normal
    // floats) for an estimate, however close its bound.
    const float rounded = static_cast<float>(speedError * (1 + 0x1p-20));
    run.speed = speed;
    run.length = length;
    run.endIndex = static_cast<std::uint32_t>(end);
    run.durationMs = static_cast<std::uint32_t>(durationMs);
    run.speedError = speedError == 0.0 ? 0.0f : std::max(rounded, 1e-30f);
    run.start = static_cast<std::uint32_t>(start);
    run.endTimeMs = endTimeMs;
}

inline Candidate estimatedRun(double speed, double speedError, double length, std::size_t end, std::int64_t endTimeMs,
                              std::int64_t durationMs, std::size_t start) {
    Candidate run;
    writeEstimatedRun(run, speed, speedError, length, end, endTimeMs, durationMs, start);
    return run;
}

// The same from bounds: measured when both are 0.
inline void writeEstimatedRun(Candidate& run, const Bounded& speed, const Bounded& length, std::size_t end,
                              std::int64_t endTimeMs, std::int64_t durationMs, std::size_t start) {
    const bool measured = speed.isExact() && length.isExact();
    writeEstimatedRun(run, speed.value(), measured ? 0.0 : std::max(speed.error(), 1e-300), length.value(), end,
                      endTimeMs, durationMs, start);
}

}  // namespace velarun
