#pragma once

#include <cmath>

#include "velarun/analysis/AnalysisConstants.h"

namespace velarun {

// A displacement on the local plane, east and north in metres.
struct Displacement {
    double east = 0.0;
    double north = 0.0;

    double length() const { return std::sqrt(east * east + north * north); }
};

// A step of the given length along a course (degrees from north).
inline Displacement alongCourse(double distance, double courseDegrees) {
    const double c = courseDegrees * analysis_constants::kDegreesToRadians;
    return {distance * std::sin(c), distance * std::cos(c)};
}

}  // namespace velarun
