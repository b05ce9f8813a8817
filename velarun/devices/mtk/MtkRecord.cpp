/*
 * Decodes one logger record at a byte offset by walking the format bits in field order. Each
 * present field is read and the offset advanced by its size from the field table. When SID is
 * present, the satellite fields are read as one block by decodeSatellites. The returned size lets
 * the caller step to the trailing "*".
 */
#include "velarun/devices/mtk/MtkRecord.h"

#include <algorithm>
#include <bit>

namespace velarun::mtk {

namespace {

// The 8 bytes are read as a little-endian integer, and that bit pattern is taken as the double.
double readF64le(ByteSpan data, std::size_t at) { return std::bit_cast<double>(readLe<std::uint64_t>(data, at)); }

// The satellite block: the first SID field's bytes 2-3 count the entries; each entry is a SID
// field followed by the elevation, azimuth and signal fields the format holds. No satellite
// means no entry at all.
std::size_t decodeSatellites(ByteSpan data, std::size_t at, std::uint32_t format, Record& record) {
    // Capped at 32, the size of record.satellites.
    const int count = std::min<int>(readU16le(data, at + 2), kMaxSatellites);
    std::size_t offset = at;
    for (int k = 0; k < count; ++k) {
        Satellite& satellite = record.satellites[static_cast<std::size_t>(k)];
        satellite.id = readU8(data, offset);
        satellite.used = readU8(data, offset + 1) != 0;
        // The SID part of each entry takes 4 bytes: byte 0 is the id and byte 1 the used flag.
        offset += kFields[kSid].size;
        for (const int bit : {kElevation, kAzimuth, kSnr}) {
            if (!hasField(format, bit)) continue;
            const std::uint16_t value = readU16le(data, offset);
            if (bit == kElevation) satellite.elevation = value;
            if (bit == kAzimuth) satellite.azimuth = value;
            if (bit == kSnr) satellite.snr = value;
            offset += kFields[static_cast<std::size_t>(bit)].size;
        }
    }
    record.satelliteCount = count;
    // Three satellites with elevation, azimuth and signal take 3 × (4 + 2 + 2 + 2) = 30 bytes; no
    // satellites take 0.
    return offset - at;
}

}  // namespace

std::size_t decodeRecord(ByteSpan data, std::size_t at, std::uint32_t format, Record& record) {
    record = Record{};
    record.format = format;
    std::size_t offset = at;
    for (int bit = 0; bit < kFieldCount; ++bit) {
        if (!hasField(format, bit)) continue;
        // With SID present, these fields were already consumed inside the satellite block. Without
        // SID they are single fields that, like VALID, DSTA, DAGE, RCR and DISTANCE, only move the
        // offset.
        const bool insideSatelliteBlock = bit >= kElevation && bit <= kSnr && hasField(format, kSid);
        if (insideSatelliteBlock) continue;
        if (bit == kSid) {
            offset += decodeSatellites(data, offset, format, record);
            continue;
        }
        switch (bit) {
            case kUtc: record.utcSeconds = readU32le(data, offset); break;
            case kLatitude: record.latitude = readF64le(data, offset); break;
            case kLongitude: record.longitude = readF64le(data, offset); break;
            case kHeight: record.height = readF32le(data, offset); break;
            case kSpeed: record.speed = readF32le(data, offset); break;
            case kHeading: record.heading = readF32le(data, offset); break;
            case kPdop: record.pdop = readU16le(data, offset); break;
            case kHdop: record.hdop = readU16le(data, offset); break;
            case kVdop: record.vdop = readU16le(data, offset); break;
            case kNsat:
                record.satsInView = readU8(data, offset);
                record.satsUsed = readU8(data, offset + 1);
                break;
            case kMillisecond: record.milliseconds = readU16le(data, offset); break;
            default: break;  // logged, but nothing here uses it
        }
        offset += kFields[static_cast<std::size_t>(bit)].size;
    }
    return offset - at;
}

}  // namespace velarun::mtk
