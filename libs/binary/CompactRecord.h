#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velarun {

// The compact 32-byte track record of ".sbp" and ".bin" files, of the SBP track export and of
// the console tool's logger downloads. This is the one place that knows its layout: the
// fields are kept raw (as stored, little-endian on disk) and encodeCompactRecord is the exact
// inverse of decodeCompactRecord.
inline constexpr std::size_t kCompactRecordSize = 32;
using CompactRecordBytes = std::array<std::uint8_t, kCompactRecordSize>;

struct CompactRecord {
    std::uint8_t hdopTimes5 = 0;
    std::uint8_t satellites = 0;
    std::uint16_t millisecondOfMinute = 0;  // seconds x 1000 + milliseconds, 0..59 999
    std::uint32_t packedDateTime = 0;       // see packCompactDateTime
    std::uint32_t usedSatelliteMask = 0;    // bit k: PRN k + 1
    std::int32_t latitudeE7 = 0;            // degrees x 10^7
    std::int32_t longitudeE7 = 0;
    std::int32_t altitudeCm = 0;
    std::uint16_t speedCmPerS = 0;
    std::uint16_t courseTimes100 = 0;
    std::int16_t climbCmPerS = 0;
    // The OV70/90 and GT-11 loggers keep flags in these two bytes instead (byte 30: bit 0 start
    // of a track, bit 3 track break).
    std::uint8_t speedErrorCmPerS = 0;
    std::uint8_t verticalSpeedErrorCmPerS = 0;

    bool operator==(const CompactRecord&) const = default;
};

CompactRecord decodeCompactRecord(std::span<const std::uint8_t, kCompactRecordSize> bytes);
CompactRecordBytes encodeCompactRecord(const CompactRecord& record);

// The packed UTC date and time at offset 4: bits 0-5 second, 6-11 minute, 12-16 hour, 17-21 day,
// 22-31 (year - 2000) x 12 + month.
struct CompactDateTime {
    int year = 2000;
    int month = 1;  // 0 (December of the year before) .. 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CompactDateTime&) const = default;
};

std::uint32_t packCompactDateTime(const CompactDateTime& time);
CompactDateTime unpackCompactDateTime(std::uint32_t packed);

}  // namespace velarun
