/*
 * Decodes .gpy frames into absolute values in file units. A full frame holds absolute
 * little-endian fields. A delta frame adds signed 16-bit differences to a reference, which the
 * caller takes from the last full frame. Each decoded frame also records whether its trailing
 * checksum matches the bytes before it.
 */
#include "velarun/readers/binary/GpyFrame.h"

#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

constexpr double kHdopPerUnit = 0.01;
// A heading difference counts in hundredths of a degree, the reference in 1e-5 degrees.
constexpr std::int64_t kHeadingDeltaScale = 1000;

bool checksumMatches(ByteSpan frame, std::size_t size) {
    // The checksum occupies the last two bytes of a frame of the given size and covers every byte
    // before them.
    const std::size_t at = size - 2;
    const std::uint16_t stored = readU16le(frame, at);
    return frame.size() >= size && gpyChecksum(frame.first(at)) == stored;
}

}  // namespace

GpyFrameType gpyFrameType(std::uint8_t firstByte) {
    if (firstByte == 0xE0) return GpyFrameType::Full;
    // Both 0xD0 and 0x00 start a delta frame; every other first byte except 0xE0 is a frame of
    // another kind.
    if (firstByte == 0xD0 || firstByte == 0x00) return GpyFrameType::Delta;
    return GpyFrameType::Other;
}

GpyFrame decodeGpyFullFrame(ByteSpan frame) {
    GpyFrame decoded;
    decoded.hdop = readU16le(frame, 2) * kHdopPerUnit;
    decoded.values.timeMs = boundedTimeMs(readI64le(frame, 4));
    decoded.values.speed = readI32le(frame, 12);
    decoded.values.speedAccuracy = readI32le(frame, 16);
    decoded.values.latitude = readI32le(frame, 20);
    decoded.values.longitude = readI32le(frame, 24);
    decoded.values.heading = readI32le(frame, 28);
    decoded.satellites = readU8(frame, 32);
    decoded.checksumMatches = checksumMatches(frame, kGpyFullFrameSize);
    return decoded;
}

GpyFrame decodeGpyDeltaFrame(ByteSpan frame, const GpyValues& reference) {
    GpyFrame decoded;
    decoded.hdop = readU16le(frame, 2) * kHdopPerUnit;
    // Each difference is added to the reference, not to the previous delta frame. With a reference
    // latitude of 475000000 and a difference of -20, the result is 474999980.
    decoded.values.timeMs = reference.timeMs + readI16le(frame, 4);
    decoded.values.speed = reference.speed + readI16le(frame, 6);
    decoded.values.speedAccuracy = reference.speedAccuracy + readI16le(frame, 8);
    decoded.values.latitude = reference.latitude + readI16le(frame, 10);
    decoded.values.longitude = reference.longitude + readI16le(frame, 12);
    // A heading difference of 150 hundredths of a degree becomes 150000 units of 1e-5 degrees,
    // that is 1.5 degrees.
    decoded.values.heading = reference.heading + readI16le(frame, 14) * kHeadingDeltaScale;
    decoded.satellites = readU8(frame, 16);
    decoded.checksumMatches = checksumMatches(frame, kGpyDeltaFrameSize);
    return decoded;
}

std::uint16_t gpyChecksum(ByteSpan bytes) {
    unsigned sum = 0;
    unsigned sumOfSums = 0;
    for (std::uint8_t byte : bytes) {
        // Both sums are kept to 8 bits. For the bytes 1 and 2, sum goes 1 then 3 and sumOfSums
        // goes 1 then 4, giving 0x0403.
        sum = (sum + byte) & 0xFF;
        sumOfSums = (sumOfSums + sum) & 0xFF;
    }
    return static_cast<std::uint16_t>(sum | (sumOfSums << 8));
}

}  // namespace velarun
