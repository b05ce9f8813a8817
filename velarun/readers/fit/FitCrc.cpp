/*
 * Computes the FIT 16-bit checksum over a byte span with a table step per nibble, feeding each
 * byte low nibble first and then high nibble. Passing a previous result as crc continues the
 * checksum across separate spans.
 */
#include "velarun/readers/fit/FitCrc.h"

#include <array>

namespace velarun {

namespace {

constexpr std::array<std::uint16_t, 16> kNibbleTable = {
    0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
    0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};

std::uint16_t addNibble(std::uint16_t crc, unsigned nibble) {
    const std::uint16_t low = kNibbleTable[crc & 0x0F];
    crc = static_cast<std::uint16_t>((crc >> 4) & 0x0FFF);
    return static_cast<std::uint16_t>(crc ^ low ^ kNibbleTable[nibble & 0x0F]);
}

}  // namespace

std::uint16_t fitCrc16(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    for (const std::uint8_t byte : bytes) {
        crc = addNibble(crc, byte);
        crc = addNibble(crc, byte >> 4);
    }
    return crc;
}

}  // namespace velarun
