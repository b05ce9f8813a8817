#pragma once

#include <cstdint>

namespace velarun {

// Bits of the four presence masks a fix carries while it is assembled. They are named after
// the NMEA sentence kinds; binary readers set the bits of the fields their records supply.
namespace gga {
inline constexpr std::uint32_t time = 0x01;
inline constexpr std::uint32_t latitude = 0x02;
inline constexpr std::uint32_t longitude = 0x04;
inline constexpr std::uint32_t quality = 0x08;
inline constexpr std::uint32_t satellites = 0x10;
inline constexpr std::uint32_t hdop = 0x20;
inline constexpr std::uint32_t altitude = 0x40;
}  // namespace gga

namespace gsa {
inline constexpr std::uint32_t mode = 0x01;
inline constexpr std::uint32_t fixType = 0x02;
inline constexpr std::uint32_t usedList = 0x04;
inline constexpr std::uint32_t pdop = 0x08;
inline constexpr std::uint32_t hdop = 0x10;
inline constexpr std::uint32_t vdop = 0x20;
}  // namespace gsa

namespace rmc {
inline constexpr std::uint32_t time = 0x01;
inline constexpr std::uint32_t status = 0x02;
inline constexpr std::uint32_t latitude = 0x04;
inline constexpr std::uint32_t longitude = 0x08;
inline constexpr std::uint32_t speed = 0x10;
inline constexpr std::uint32_t course = 0x20;
inline constexpr std::uint32_t date = 0x40;
}  // namespace rmc

namespace gsv {
inline constexpr std::uint32_t count = 0x01;
inline constexpr std::uint32_t prn = 0x02;
inline constexpr std::uint32_t elevation = 0x04;
inline constexpr std::uint32_t azimuth = 0x08;
inline constexpr std::uint32_t snr = 0x10;
}  // namespace gsv

}  // namespace velarun
