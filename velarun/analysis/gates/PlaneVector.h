#pragma once

#include <cmath>

namespace velarun {

// A position or direction on the gates' local plane: metres east and north.
struct PlaneVector {
    double east = 0.0;
    double north = 0.0;
};

inline PlaneVector operator+(PlaneVector a, PlaneVector b) { return {a.east + b.east, a.north + b.north}; }
inline PlaneVector operator-(PlaneVector a, PlaneVector b) { return {a.east - b.east, a.north - b.north}; }
inline PlaneVector operator*(double k, PlaneVector a) { return {k * a.east, k * a.north}; }
inline double dot(PlaneVector a, PlaneVector b) { return a.east * b.east + a.north * b.north; }
// The 2-D cross product a × b.
inline double cross(PlaneVector a, PlaneVector b) { return a.east * b.north - a.north * b.east; }
inline double lengthOf(PlaneVector a) { return std::sqrt(a.east * a.east + a.north * a.north); }

// A point moved along a step: start + fraction × (end − start), per component.
inline PlaneVector pointAlong(PlaneVector start, PlaneVector end, double fraction) {
    return {start.east + fraction * (end.east - start.east), start.north + fraction * (end.north - start.north)};
}

}  // namespace velarun
