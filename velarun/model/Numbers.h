#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace velarun {

// Conversions of values read from files, where anything may arrive: out-of-range values are
// held at the limits of the target type (and NaN becomes 0) instead of being undefined.
inline int truncateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Nearest whole number, held within +-2^62 so that sums of such values cannot overflow.
inline std::int64_t roundToInt64(double value) {
    constexpr double kLimit = 4.6e18;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return std::llround(value);
}

}  // namespace velarun
