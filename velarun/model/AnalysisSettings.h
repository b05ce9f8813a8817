#pragma once

#include <array>
#include <cstdint>

#include "velarun/model/SpeedUnits.h"

namespace velarun {

inline constexpr int kCategoryCount = 17;

// Analysis settings that belong to the open document (the application ones are AppSettings).
struct AnalysisSettings {
    bool useDopplerSpeeds = false;
    int dopplerVariant = 0;
    bool useAltitude = false;
    bool filtersOn = true;
    bool projectedSpeeds = false;
    bool interpolate = false;
    bool constrainToGates = false;
    bool oneRunPerLeg = true;
    int integrationMode = 3;
    bool gaussianErrors = false;
    double alphaRadius = 50.0;
    int rankingAverages = 2;
    int maxSpeedErrorTenths = 20;
    int maxAccelTenths = 40;
    int currentCategory = 8;
    // Category 1 is always searched; the others only when requested.
    std::array<bool, kCategoryCount> categoryRequested{false, false, true, true, true, true, false, true, true,
                                                       false, false, false, false, false, false, false, false};
    // Window of each result category: metres for 1 to 6 and 14 to 16, seconds for 7 to 13.
    // Categories 6 and 13 are the user's own length and duration.
    std::array<double, kCategoryCount> categoryWindow{0,    0,    100,   250,   500,   1852, 1000, 2,   10,
                                                      1800, 3600, 43200, 86400, 21600, 250,  500,  1000};
    // Display divisor of speeds: 1.0 km/h, 1.852 knots, 1.609344 mph.
    double unitFactor = kKmhPerKnot;
};

}  // namespace velarun
