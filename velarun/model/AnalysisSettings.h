#pragma once

#include <array>
#include <cstdint>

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
};

}  // namespace velarun
