#pragma once

#include <cmath>

namespace velarun {

// Degrees, minutes and seconds of an angle's magnitude, the way the position texts print them
// (the seconds are not rounded up into the minutes: 59.996 prints as "60.00").
struct Sexagesimal {
    int degrees;
    int minutes;
    double seconds;
};

inline Sexagesimal sexagesimalOf(double value) {
    const double a = std::fabs(value);
    const int degrees = static_cast<int>(a);
    const double m = (a - degrees) * 60;
    const int minutes = static_cast<int>(m);
    return {degrees, minutes, (m - minutes) * 60};
}

}  // namespace velarun
