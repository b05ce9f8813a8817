#pragma once

#include <cstdint>

// The few message and field numbers of the FIT global profile this program reads.
namespace velarun::fit_profile {

inline constexpr std::uint8_t kTimestampField = 253;  // in every message that has a time

namespace record {
inline constexpr std::uint16_t kMessage = 20;
inline constexpr std::uint8_t kPositionLat = 0;     // sint32 semicircles
inline constexpr std::uint8_t kPositionLong = 1;    // sint32 semicircles
inline constexpr std::uint8_t kAltitude = 2;        // uint16, m = value / 5 - 500
inline constexpr std::uint8_t kSpeed = 6;           // uint16, m/s = value / 1000
inline constexpr std::uint8_t kEnhancedSpeed = 73;  // uint32, m/s = value / 1000
inline constexpr std::uint8_t kEnhancedAltitude = 78;  // uint32, m = value / 5 - 500
inline constexpr double kSpeedScale = 1000.0;
inline constexpr double kAltitudeScale = 5.0;
inline constexpr double kAltitudeOffset = 500.0;
}  // namespace record

namespace timestamp_correlation {
inline constexpr std::uint16_t kMessage = 162;
inline constexpr std::uint8_t kFractionalTimestamp = 0;        // 1/32768 s
inline constexpr std::uint8_t kSystemTimestamp = 1;
inline constexpr std::uint8_t kFractionalSystemTimestamp = 2;  // 1/32768 s
inline constexpr double kFractionScale = 32768.0;
}  // namespace timestamp_correlation

namespace field_description {
inline constexpr std::uint16_t kMessage = 206;
inline constexpr std::uint8_t kDeveloperDataIndex = 0;
inline constexpr std::uint8_t kFieldDefinitionNumber = 1;
inline constexpr std::uint8_t kBaseType = 2;
inline constexpr std::uint8_t kFieldName = 3;
inline constexpr std::uint8_t kScale = 6;
inline constexpr std::uint8_t kOffset = 7;
}  // namespace field_description

// Times below this are seconds since the device started, not since the FIT epoch.
inline constexpr std::uint32_t kFirstAbsoluteTime = 0x10000000;

}  // namespace velarun::fit_profile
