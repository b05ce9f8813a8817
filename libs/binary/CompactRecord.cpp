/*
 * Translates between the 32-byte compact record and its raw fields, and between the packed
 * date-time word and calendar fields. decodeCompactRecord reads each field at a fixed offset with
 * the little-endian readers. encodeCompactRecord writes the same fields at the same offsets, so
 * decoding what was encoded gives the same record back. The record keeps the date-time word raw,
 * so packing and unpacking it are separate calls.
 */
#include "libs/binary/CompactRecord.h"

#include "libs/binary/Bytes.h"

namespace velarun {

namespace {

// Field offsets of the record.
constexpr std::size_t kHdop = 0;
constexpr std::size_t kSatellites = 1;
constexpr std::size_t kMillisecond = 2;
constexpr std::size_t kDateTime = 4;
constexpr std::size_t kSatelliteMask = 8;
constexpr std::size_t kLatitude = 12;
constexpr std::size_t kLongitude = 16;
constexpr std::size_t kAltitude = 20;
constexpr std::size_t kSpeed = 24;
constexpr std::size_t kCourse = 26;
constexpr std::size_t kClimb = 28;
constexpr std::size_t kSpeedError = 30;
// The offsets run from 0 to 31 with no gaps, so this last byte field closes the 32-byte record.
constexpr std::size_t kVerticalSpeedError = 31;

}  // namespace

CompactRecord decodeCompactRecord(std::span<const std::uint8_t, kCompactRecordSize> bytes) {
    CompactRecord r;
    r.hdopTimes5 = readU8(bytes, kHdop);
    r.satellites = readU8(bytes, kSatellites);
    r.millisecondOfMinute = readU16le(bytes, kMillisecond);
    r.packedDateTime = readU32le(bytes, kDateTime);
    r.usedSatelliteMask = readU32le(bytes, kSatelliteMask);
    r.latitudeE7 = readI32le(bytes, kLatitude);
    r.longitudeE7 = readI32le(bytes, kLongitude);
    r.altitudeCm = readI32le(bytes, kAltitude);
    r.speedCmPerS = readU16le(bytes, kSpeed);
    r.courseTimes100 = readU16le(bytes, kCourse);
    r.climbCmPerS = readI16le(bytes, kClimb);
    r.speedErrorCmPerS = readU8(bytes, kSpeedError);
    r.verticalSpeedErrorCmPerS = readU8(bytes, kVerticalSpeedError);
    return r;
}

CompactRecordBytes encodeCompactRecord(const CompactRecord& r) {
    // Zero-initialised, although the calls below write every one of the 32 bytes.
    CompactRecordBytes out{};
    putU8(out, kHdop, r.hdopTimes5);
    putU8(out, kSatellites, r.satellites);
    putU16le(out, kMillisecond, r.millisecondOfMinute);
    putU32le(out, kDateTime, r.packedDateTime);
    putU32le(out, kSatelliteMask, r.usedSatelliteMask);
    putI32le(out, kLatitude, r.latitudeE7);
    putI32le(out, kLongitude, r.longitudeE7);
    putI32le(out, kAltitude, r.altitudeCm);
    putU16le(out, kSpeed, r.speedCmPerS);
    putU16le(out, kCourse, r.courseTimes100);
    putI16le(out, kClimb, r.climbCmPerS);
    putU8(out, kSpeedError, r.speedErrorCmPerS);
    putU8(out, kVerticalSpeedError, r.verticalSpeedErrorCmPerS);
    return out;
}

std::uint32_t packCompactDateTime(const CompactDateTime& t) {
    // March 2024 gives 24 x 12 + 3 = 291; the 10 bits kept hold indexes up to 1023.
    const auto monthIndex = static_cast<std::uint32_t>((t.year - 2000) * 12 + t.month);
    return ((monthIndex & 0x3FF) << 22) | ((static_cast<std::uint32_t>(t.day) & 0x1F) << 17) |
           ((static_cast<std::uint32_t>(t.hour) & 0x1F) << 12) | ((static_cast<std::uint32_t>(t.minute) & 0x3F) << 6) |
           (static_cast<std::uint32_t>(t.second) & 0x3F);
}

CompactDateTime unpackCompactDateTime(std::uint32_t v) {
    // w counts months from January 2000; a month index of 0 gives w = -1, which reads as
    // month 0 of 2000, i.e. December 1999 once the calendar is normalised.
    const int w = static_cast<int>(v >> 22) - 1;
    CompactDateTime t;
    // w = 290 gives month 290 % 12 + 1 = 3 and year 2000 + 24, which undoes the 291 above. For w =
    // -1 the truncating % and / give month 0 and year 2000.
    t.month = w % 12 + 1;
    t.year = 2000 + w / 12;
    t.day = static_cast<int>((v >> 17) & 0x1F);
    t.hour = static_cast<int>((v >> 12) & 0x1F);
    t.minute = static_cast<int>((v >> 6) & 0x3F);
    t.second = static_cast<int>(v & 0x3F);
    return t;
}

}  // namespace velarun
