#pragma once

#include <cstdint>

#include "libs/binary/Bytes.h"

namespace velarun {

// Frames of ".gpy" logs. A full frame carries absolute values; the delta frames after it carry
// differences to that frame's values. Every frame ends with a 16-bit Fletcher checksum.
inline constexpr std::size_t kGpyHeaderSize = 72;
inline constexpr std::size_t kGpyDeltaFrameSize = 20;
inline constexpr std::size_t kGpyFullFrameSize = 36;
// Frames of other types give their whole length in bytes 2-3; no frame is shorter than this.
inline constexpr std::size_t kGpyShortestFrame = 8;

enum class GpyFrameType { Full, Delta, Other };
GpyFrameType gpyFrameType(std::uint8_t firstByte);

// The values of a fix in the units of the file.
struct GpyValues {
    std::int64_t timeMs = 0;
    std::int64_t latitude = 0;       // degrees x 1e7
    std::int64_t longitude = 0;      // degrees x 1e7
    std::int64_t speed = 0;          // mm/s
    std::int64_t speedAccuracy = 0;  // mm/s
    std::int64_t heading = 0;        // degrees x 1e5
};

struct GpyFrame {
    GpyValues values;
    double hdop = 0.0;
    int satellites = 0;
    bool checksumMatches = false;
};

// A full frame (kGpyFullFrameSize bytes).
GpyFrame decodeGpyFullFrame(ByteSpan frame);
// A delta frame (kGpyDeltaFrameSize bytes) applied to the values of the last full frame.
GpyFrame decodeGpyDeltaFrame(ByteSpan frame, const GpyValues& reference);

// The checksum over `bytes`: the low byte is the plain sum, the high byte the sum of the
// running sums, both modulo 256.
std::uint16_t gpyChecksum(ByteSpan bytes);

}  // namespace velarun
