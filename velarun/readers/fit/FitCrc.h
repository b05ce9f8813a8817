#pragma once

#include <cstdint>
#include <span>

namespace velarun {

// The 16-bit checksum FIT files carry for their header and for the whole file
// (reflected polynomial 0xA001, start value 0), processed a nibble at a time.
std::uint16_t fitCrc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

}  // namespace velarun
