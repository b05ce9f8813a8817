#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velarun {

// The 64-byte header of ".sbp" files: a SiRF-framed device-text message (ID 0xFD) with the text
// "user,serial,interval,firmware", padded with 0xFF. Byte 0 holds the offset of the frame's end
// sequence.
inline constexpr std::size_t kSbpHeaderSize = 64;
using SbpHeaderBytes = std::array<std::uint8_t, kSbpHeaderSize>;
inline constexpr std::size_t kSbpFirmwareLength = 14;

// The header the SBP writers store: user name (at most 13 characters), serial number (8), the
// interval in whole seconds (at most 999) and the firmware (14), so it always fits.
SbpHeaderBytes encodeSbpHeader(std::string_view userName, std::string_view serialNo, int intervalMs,
                               std::string_view firmware);

}  // namespace velarun
