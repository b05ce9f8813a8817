#pragma once

#include <cstdint>
#include <span>

namespace velarun {

// Message 41 of the SiRF binary protocol, geodetic navigation data, as logged in ".sbn" files
// and read by the console tool. The one place that knows its layout: the fields are kept raw.
// Loggers with extended firmware append a second device speed and value (95-byte payloads) and
// the speed errors (97 bytes); a field past the end of a shorter payload reads as 0.
inline constexpr std::uint8_t kSirfGeodeticId = 41;

struct SirfGeodetic {
    std::uint16_t validity = 0;  // 0: a valid navigation solution
    std::uint16_t solutionType = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    std::uint16_t millisecondOfMinute = 0;  // seconds x 1000
    std::uint32_t satelliteIdMask = 0;      // bit k: PRN k + 1 used in the solution
    std::int32_t latitudeE7 = 0;
    std::int32_t longitudeE7 = 0;
    std::int32_t altitudeCm = 0;  // above the ellipsoid
    std::uint8_t datum = 0;       // 21: WGS-84
    std::uint16_t speedCmPerS = 0;
    std::uint16_t courseTimes100 = 0;
    std::int16_t climbCmPerS = 0;
    std::uint32_t horizontalErrorCm = 0;
    std::uint8_t satellites = 0;
    std::uint8_t hdopTimes5 = 0;
    std::uint16_t deviceSpeedCmPerS = 0;
    std::uint16_t deviceValue = 0;
    std::uint8_t speedErrorCmPerS = 0;
    std::uint8_t verticalSpeedErrorCmPerS = 0;
};

SirfGeodetic decodeSirfGeodetic(std::span<const std::uint8_t> payload);

}  // namespace velarun
