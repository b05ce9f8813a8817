#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace velarun {

// SiRF binary protocol framing: 0xA0 0xA2, payload length (big-endian), payload, 15-bit sum of
// the payload bytes (big-endian), 0xB0 0xB3.
inline constexpr std::uint8_t kSirfStart[2] = {0xA0, 0xA2};
inline constexpr std::uint8_t kSirfEnd[2] = {0xB0, 0xB3};
inline constexpr std::size_t kSirfFrameOverhead = 8;

inline std::uint16_t sirfChecksum(std::span<const std::uint8_t> payload) {
    unsigned sum = 0;
    for (const std::uint8_t b : payload) sum += b;
    return static_cast<std::uint16_t>(sum & 0x7FFF);
}

// The whole frame around a payload (whose first byte is the message ID).
inline std::vector<std::uint8_t> encodeSirfFrame(std::span<const std::uint8_t> payload) {
    const std::size_t length = payload.size();
    const std::uint16_t checksum = sirfChecksum(payload);
    std::vector<std::uint8_t> frame(length + kSirfFrameOverhead);
    frame[0] = kSirfStart[0];
    frame[1] = kSirfStart[1];
    frame[2] = static_cast<std::uint8_t>(length >> 8);
    frame[3] = static_cast<std::uint8_t>(length & 0xFF);
    std::copy(payload.begin(), payload.end(), frame.begin() + 4);
    frame[4 + length] = static_cast<std::uint8_t>(checksum >> 8);
    frame[5 + length] = static_cast<std::uint8_t>(checksum & 0xFF);
    frame[6 + length] = kSirfEnd[0];
    frame[7 + length] = kSirfEnd[1];
    return frame;
}

}  // namespace velarun
