#pragma once
// The memory of an MTK logger: 64 KB sectors, each opened by a 512-byte header, then records
// whose fields a 32-bit format word chooses, and 16-byte markers that change the format. Space
// not yet written reads 0xFF. Multi-byte values are stored least significant byte first.

#include <array>
#include <cstddef>
#include <cstdint>

#include "libs/binary/Bytes.h"

namespace velarun::mtk {

inline constexpr std::size_t kSectorSize = 0x10000;
inline constexpr std::size_t kSectorHeaderSize = 512;
inline constexpr std::size_t kMarkerSize = 16;
inline constexpr int kMaxSatellites = 32;

// Format bits, in the order of the fields in a record.
enum FieldBit : int {
    kUtc = 0,
    kValid = 1,
    kLatitude = 2,
    kLongitude = 3,
    kHeight = 4,
    kSpeed = 5,
    kHeading = 6,
    kDsta = 7,
    kDage = 8,
    kPdop = 9,
    kHdop = 10,
    kVdop = 11,
    kNsat = 12,
    kSid = 13,
    kElevation = 14,
    kAzimuth = 15,
    kSnr = 16,
    kRcr = 17,
    kMillisecond = 18,
    kDistance = 19,
    kFieldCount = 20,
};

struct FieldInfo {
    const char* name;  // column caption of the field table
    std::size_t size;  // bytes; per satellite for the satellite fields
};

inline constexpr std::array<FieldInfo, kFieldCount> kFields = {{
    {"UTC", 4},        {"VALID", 2},  {"LATITUDE,N/S", 8},     {"LONGITUDE,E/W", 8}, {"HEIGHT", 4},
    {"SPEED", 4},      {"HEADING", 4}, {"DSTA", 2},            {"DAGE", 4},          {"PDOP", 2},
    {"HDOP", 2},       {"VDOP", 2},   {"NSAT (USED/VIEW)", 2}, {"SID", 4},           {"ELEVATION", 2},
    {"AZIMUTH", 2},    {"SNR", 2},    {"RCR", 2},              {"MILLISECOND", 2},   {"DISTANCE", 8},
}};

inline bool hasField(std::uint32_t format, int bit) { return ((format >> bit) & 1u) != 0; }

// The most a record of this format can take, its two trailing bytes included: the satellite
// fields count for the full 32 satellites. The decoder needs this much ahead before a record.
std::size_t lookAheadBytes(std::uint32_t format);

// A format change marker: six 0xAA, one byte, the type, a 32-bit value, four 0xBB.
struct FormatMarker {
    std::uint8_t type = 0;
    std::uint32_t value = 0;
};
inline constexpr std::uint8_t kMarkerSetFormat = 2;
bool readMarker(ByteSpan data, std::size_t at, FormatMarker& marker);

}  // namespace velarun::mtk
