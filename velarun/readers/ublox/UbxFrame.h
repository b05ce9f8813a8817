#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "libs/input/InputFile.h"

namespace velarun {

// u-blox UBX framing: 0xB5 0x62, class, ID, payload length (little-endian), payload, and the
// 8-bit Fletcher checksum CK_A CK_B over class, ID, length and payload.
inline constexpr std::uint8_t kUbxSync1 = 0xB5;
inline constexpr std::uint8_t kUbxSync2 = 0x62;
// Longer payloads are not read (the logs' position and velocity messages are far shorter).
inline constexpr std::size_t kMaxUbxPayload = 1023;

std::array<std::uint8_t, 2> ubxChecksum(std::uint8_t messageClass, std::uint8_t id,
                                        std::span<const std::uint8_t> payload);
std::vector<std::uint8_t> encodeUbxFrame(std::uint8_t messageClass, std::uint8_t id,
                                         std::span<const std::uint8_t> payload);

struct UbxFrame {
    std::uint8_t messageClass = 0;
    std::uint8_t id = 0;
    std::size_t length = 0;
    std::span<const std::uint8_t> payload;  // empty when the frame was too long to read
    bool checksumOk = false;

    int messageId() const { return messageClass * 256 + id; }
};

// Walks the frames of a UBX log. Bytes before a sync pair (NMEA text interleaved by the
// receiver, damaged data) are passed over; a frame whose payload exceeds kMaxUbxPayload is
// skipped whole.
class UbxFrameScanner {
public:
    explicit UbxFrameScanner(InputFile& file) : file_(file) {}

    enum class Result { Frame, TooLong, End };
    // The next frame; End when the file ends before a whole frame.
    Result next(UbxFrame& frame);

private:
    bool findSync();

    InputFile& file_;
    std::array<std::uint8_t, kMaxUbxPayload + 2> buffer_{};
};

}  // namespace velarun
