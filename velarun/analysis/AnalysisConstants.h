#pragma once

// Earth model (WGS 84) and unit conversions of the analysis, with exactly these values: results
// are compared digit for digit with earlier versions of the program.
namespace velarun::analysis_constants {

inline constexpr double kSemiMajorAxis = 6378137.0;
inline constexpr double kEccentricitySquared = 0.00669437999014133;
inline constexpr double kOneMinusEccentricitySquared = 0.9933056200098587;
// 3.141592654 / 180, not the double-precision pi / 180.
inline constexpr double kDegreesToRadians = 0.017453292522222223;
inline constexpr double kKmhPerMetrePerSecond = 3.6;
inline constexpr double kMaxPointSpeed = 1000.0;  // km/h
// A leg ends where the rider slows below 5 knots.
inline constexpr double kLegBreakSpeed = 9.26;  // km/h

}  // namespace velarun::analysis_constants
