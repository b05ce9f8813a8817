#pragma once

#include <cmath>
#include <limits>

namespace velarun {

// A scaled value as the writers store it in an integer field: plus 0.5 and truncated toward
// zero (so -33.5 degrees x 10^7 becomes -334 999 999), kept within the field's range.
template <typename Integer>
Integer storedInteger(double scaled) {
    const double rounded = std::trunc(scaled + 0.5);
    if (!(rounded == rounded)) return 0;  // NaN
    if (rounded <= static_cast<double>(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(rounded);
}

}  // namespace velarun
