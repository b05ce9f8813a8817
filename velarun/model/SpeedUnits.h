#pragma once

namespace velarun {

// Speeds are kept in km/h; a speed in knots is the speed in km/h divided by this.
inline constexpr double kKmhPerKnot = 1.852;

}  // namespace velarun
