#pragma once

#include <algorithm>
#include <cstdint>

namespace velarun {

// Filter choices that follow from a file's sampling interval (ms). They are set for the first
// file after every load, and made per file when several files are analysed together.

// An interval below 1 ms is unknown and counts as 1 Hz.
inline std::int32_t usableInterval(std::int32_t intervalMs) { return intervalMs < 1 ? 1000 : intervalMs; }

// Fast loggers measure speed better: they get a wider speed-error limit (tenths of a knot).
inline int automaticSpeedErrorTenths(std::int32_t intervalMs) { return usableInterval(intervalMs) < 201 ? 40 : 20; }

// A fast logger sees sharper speed changes between two fixes (tenths of m/s²).
inline int automaticAccelTenths(std::int32_t intervalMs) { return std::max(40, 15000 / usableInterval(intervalMs)); }

// Independent errors of many fixes average out: fast loggers use the Gaussian estimate.
inline bool automaticGaussianErrors(std::int32_t intervalMs) { return usableInterval(intervalMs) < 500; }

}  // namespace velarun
