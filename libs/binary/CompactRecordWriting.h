#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "libs/binary/CompactRecord.h"

namespace velarun {

// The values of one fix, in the units of the track model, that an SBP writer stores as a
// compact record.
struct CompactFixValues {
    std::int64_t timeMs = 0;  // UTC
    double latitude = 0.0;    // degrees
    double longitude = 0.0;
    double altitude = 0.0;       // metres
    double groundSpeed = 0.0;    // km/h
    double course = 0.0;         // degrees
    double verticalSpeed = 0.0;  // km/h
    double hdop = 0.0;
    int satsUsed = 0;
    std::array<int, 32> usedPrn{};  // the first min(satsUsed, 32) go into the mask
    double speedAccuracy = 0.0;          // km/h (0 when the session has none)
    double verticalSpeedAccuracy = 0.0;  // km/h
};

// A scaled value as the writers store it in an integer field: half away from zero (plus 0.5
// for positive, minus 0.5 for negative values, truncated toward zero), so that a western or
// southern position or a negative altitude read back and written again stays where it was. A
// value beyond the field is stored as the nearest value the field holds, so a bad HDOP or speed
// error stays bad instead of wrapping round into a good one.
template <typename Integer>
Integer storedInteger(double scaled) {
    const double rounded = scaled < 0 ? std::trunc(scaled - 0.5) : std::trunc(scaled + 0.5);
    if (!(rounded == rounded)) return 0;  // NaN
    if (rounded <= static_cast<double>(std::numeric_limits<Integer>::min())) return std::numeric_limits<Integer>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<Integer>::max())) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(rounded);
}

CompactRecord compactRecordFromValues(const CompactFixValues& fix);

}  // namespace velarun
