/*
 * Works out the largest size a record of a given format can take, and recognises the 16-byte
 * format markers in the byte stream.
 */
#include "velarun/devices/mtk/MtkLogFormat.h"

#include <algorithm>

namespace velarun::mtk {

std::size_t lookAheadBytes(std::uint32_t format) {
    // Starts at 2 for the trailing "*" and checksum byte. With UTC, VALID, LATITUDE and LONGITUDE
    // only: 2 + 4 + 2 + 8 + 8 = 24.
    std::size_t bytes = 2;
    for (int bit = 0; bit < kFieldCount; ++bit) {
        if (!hasField(format, bit)) continue;
        const bool satelliteField = bit >= kSid && bit <= kSnr;
        // With SID present, SID, ELEVATION, AZIMUTH and SNR each count 32 times. Without SID, a
        // satellite field counts once.
        const std::size_t times = satelliteField && hasField(format, kSid) ? kMaxSatellites : 1;
        bytes += kFields[static_cast<std::size_t>(bit)].size * times;
    }
    return bytes;
}

bool readMarker(ByteSpan data, std::size_t at, FormatMarker& marker) {
    if (!bytes::fits(data.size(), at, kMarkerSize)) return false;
    const auto chunk = data.subspan(at, kMarkerSize);
    const auto is = [](std::uint8_t value) { return [value](std::uint8_t b) { return b == value; }; };
    // Byte 6 is not checked.
    if (!std::all_of(chunk.begin(), chunk.begin() + 6, is(0xAA)) || !std::all_of(chunk.begin() + 12, chunk.end(), is(0xBB))) {
        return false;
    }
    marker.type = chunk[7];
    marker.value = readU32le(chunk, 8);
    return true;
}

}  // namespace velarun::mtk
