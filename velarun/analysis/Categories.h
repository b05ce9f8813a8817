#pragma once

#include "velarun/model/AnalysisSettings.h"

namespace velarun {

// Result categories: 0 gates, 1 maximum, 2 to 6 distances, 7 to 13 durations, 14 to 16 alpha.
enum ResultCategory : int {
    kCategoryGates = 0,
    kCategoryMaximum = 1,
    kCategory100m = 2,
    kCategory250m = 3,
    kCategory500m = 4,
    kCategory1852m = 5,
    kCategoryUserDistance = 6,
    kCategory2s = 7,
    kCategory10s = 8,
    kCategory30min = 9,
    kCategory1hour = 10,
    kCategory12hours = 11,
    kCategory24hours = 12,
    kCategoryUserDuration = 13,
    kCategoryAlpha250 = 14,
    kCategoryAlpha500 = 15,
    kCategoryAlpha1000 = 16,
};

inline bool isDistanceCategory(int c) { return c >= kCategoryMaximum && c <= kCategoryUserDistance; }
inline bool isTimeCategory(int c) { return c >= kCategory2s && c <= kCategoryUserDuration; }
inline bool isAlphaCategory(int c) { return c >= kCategoryAlpha250 && c <= kCategoryAlpha1000; }
// The long durations, in which a filtered point adds nothing but does not end the run.
inline bool isLongCategory(int c) { return c >= kCategory30min && c <= kCategoryUserDuration; }
// Projection, interpolation and one run per leg only apply to the categories below 1 hour.
inline bool takesRunOptions(int c) { return c < kCategory1hour; }

// The integration rule of a category: the modes only touch the 2 s and 10 s results of device
// speeds, and the spline only the 10 s result; everything else is rectangular (0).
int IntegrationModeFor(const AnalysisSettings& settings, int category);

}  // namespace velarun
