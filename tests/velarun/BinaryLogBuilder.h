/*
 * Builds the raw bytes of SiRF and UBX log fixtures so reader tests can feed hand-made files
 * through the loaders. Each field struct carries defaults that a test overrides one at a time. Its
 * payload function writes those fields at fixed offsets into a zero-filled vector, so any byte not
 * listed stays zero. The frame helpers then wrap a payload for its protocol. A `length` shorter
 * than the last offset drops the fields that no longer fit wholly inside, because the put helpers
 * skip out-of-range writes, which lets tests build truncated messages.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/LoadHelpers.h"
#include "libs/binary/Bytes.h"
#include "libs/binary/SirfFrame.h"
#include "velarun/readers/UbxFrame.h"

// Byte builders for the binary log fixtures of the reader tests.
namespace velarun::testing {

using ByteVector = std::vector<std::uint8_t>;

inline ByteVector concat(std::initializer_list<ByteVector> parts) {
    // Parts are appended in list order; an empty list gives an empty vector.
    ByteVector all;
    for (const ByteVector& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Copies byte for byte, so NUL and high bytes survive inside the string.
inline std::string asText(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline const SatelliteSlots& satellitesOf(const LoadedSession& loaded, std::size_t point) {
    // Follows the point's satelliteRef into the session's shared satellite table rather than
    // reading data stored on the point itself.
    return loaded.session.satellites.at(loaded.point(point).satelliteRef);
}

// ---- SiRF binary (".sbn")

struct GeodeticFields {
    // The last field written ends at byte 96, so 97 is the smallest length that keeps every field;
    // smaller values silently drop the tail fields.
    std::size_t length = 97;
    std::uint16_t validity = 0;
    std::uint16_t solution = 0x0004;  // 4+ satellites, 3-D
    int year = 2024, month = 6, day = 1, hour = 12, minute = 34;
    std::uint16_t milliseconds = 56789;  // seconds x 1000 within the minute
    std::uint32_t idMask = 0x0000002F;   // PRNs 1, 2, 3, 4, 6
    std::int32_t latitudeE7 = 471234567;
    std::int32_t longitudeE7 = -87654321;
    std::int32_t altitudeCm = 12345;
    std::uint8_t datum = 21;
    std::uint16_t speedCmPerS = 1000;
    std::uint16_t courseTimes100 = 27050;
    std::int16_t climbCmPerS = -50;
    std::uint32_t horizontalErrorCm = 250;
    std::uint8_t satellites = 5;
    std::uint8_t hdopTimes5 = 6;
    std::uint16_t deviceSpeedCmPerS = 990;
    std::uint16_t deviceValue = 1234;
    std::uint8_t speedErrorCmPerS = 20;
    std::uint8_t verticalSpeedErrorCmPerS = 30;
};

inline ByteVector geodeticPayload(const GeodeticFields& f) {
    // Fields are big-endian, and the leading byte tags the payload kind for the reader.
    ByteVector p(f.length, 0);
    p[0] = 41;
    putU16be(p, 1, f.validity);
    putU16be(p, 3, f.solution);
    putU16be(p, 11, static_cast<std::uint16_t>(f.year));
    putU8(p, 13, static_cast<std::uint8_t>(f.month));
    putU8(p, 14, static_cast<std::uint8_t>(f.day));
    putU8(p, 15, static_cast<std::uint8_t>(f.hour));
    putU8(p, 16, static_cast<std::uint8_t>(f.minute));
    putU16be(p, 17, f.milliseconds);
    putU32be(p, 19, f.idMask);
    putI32be(p, 23, f.latitudeE7);
    putI32be(p, 27, f.longitudeE7);
    putI32be(p, 31, f.altitudeCm);
    putU8(p, 39, f.datum);
    putU16be(p, 40, f.speedCmPerS);
    putU16be(p, 42, f.courseTimes100);
    putI16be(p, 46, f.climbCmPerS);
    putU32be(p, 50, f.horizontalErrorCm);
    putU8(p, 88, f.satellites);
    putU8(p, 89, f.hdopTimes5);
    putU16be(p, 91, f.deviceSpeedCmPerS);
    putU16be(p, 93, f.deviceValue);
    putU8(p, 95, f.speedErrorCmPerS);
    putU8(p, 96, f.verticalSpeedErrorCmPerS);
    return p;
}

struct VisibleSatellite {
    std::uint8_t id;
    std::int16_t azimuth;
    std::int16_t elevation;
};

inline ByteVector visibleListPayload(const std::vector<VisibleSatellite>& satellites) {
    // Two header bytes (kind, count) then 5 bytes per satellite; for example 3 satellites give 2 +
    // 15 = 17 bytes. The count byte is cast to 8 bits.
    ByteVector p(2 + 5 * satellites.size(), 0);
    p[0] = 13;
    p[1] = static_cast<std::uint8_t>(satellites.size());
    for (std::size_t k = 0; k < satellites.size(); ++k) {
        p[2 + 5 * k] = satellites[k].id;
        putI16be(p, 3 + 5 * k, satellites[k].azimuth);
        putI16be(p, 5 + 5 * k, satellites[k].elevation);
    }
    return p;
}

inline ByteVector measurementPayload(std::uint8_t satellite, std::initializer_list<std::uint8_t> tenCn0) {
    ByteVector p(56, 0);
    p[0] = 28;
    p[6] = satellite;
    // Values go into consecutive bytes from offset 38, so at most 18 fit in the 56-byte payload.
    std::size_t at = 38;
    for (const std::uint8_t value : tenCn0) p[at++] = value;
    return p;
}

// The device text plus the one byte the loggers put after it.
inline ByteVector deviceTextPayload(const std::string& text) {
    // Brace initialisation makes a one-byte vector holding 253, not 253 zero bytes.
    ByteVector p{253};
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(' ');
    return p;
}

inline ByteVector sirfFrame(const ByteVector& payload) { return encodeSirfFrame(payload); }

// ---- u-blox UBX (".ubx")

inline ByteVector ubxFrame(std::uint8_t messageClass, std::uint8_t id, const ByteVector& payload) {
    return encodeUbxFrame(messageClass, id, payload);
}

struct PvtFields {
    // With shift 4 the last field ends at byte 79, so the default 92 still holds the LOG-BATCH
    // layout.
    std::size_t length = 92;
    std::uint32_t timeOfWeek = 1000;
    int year = 2023, month = 7, day = 14, hour = 10, minute = 20, second = 30;
    std::int32_t nanoseconds = 250000000;
    std::uint8_t fixType = 3;
    std::uint8_t satellites = 9;
    std::int32_t longitudeE7 = 85000000;
    std::int32_t latitudeE7 = 470000000;
    std::int32_t heightMm = 450500;
    std::uint32_t horizontalAccuracyMm = 1500;
    std::int32_t groundSpeedMmPerS = 12500;
    std::int32_t headingE5 = 9000000;
    std::uint32_t speedAccuracyMmPerS = 300;
    std::uint32_t headingAccuracyE5 = 150000;
};

// NAV-PVT; with `shift` 4 the same fields as LOG-BATCH lays them out.
inline ByteVector pvtPayload(const PvtFields& f, std::size_t shift = 0) {
    // Little-endian, unlike the SiRF payloads; `shift` moves every field by the same amount.
    ByteVector p(f.length, 0);
    putU32le(p, shift + 0, f.timeOfWeek);
    putU16le(p, shift + 4, static_cast<std::uint16_t>(f.year));
    putU8(p, shift + 6, static_cast<std::uint8_t>(f.month));
    putU8(p, shift + 7, static_cast<std::uint8_t>(f.day));
    putU8(p, shift + 8, static_cast<std::uint8_t>(f.hour));
    putU8(p, shift + 9, static_cast<std::uint8_t>(f.minute));
    putU8(p, shift + 10, static_cast<std::uint8_t>(f.second));
    putI32le(p, shift + 16, f.nanoseconds);
    putU8(p, shift + 20, f.fixType);
    putU8(p, shift + 23, f.satellites);
    putI32le(p, shift + 24, f.longitudeE7);
    putI32le(p, shift + 28, f.latitudeE7);
    putI32le(p, shift + 32, f.heightMm);
    putU32le(p, shift + 40, f.horizontalAccuracyMm);
    putI32le(p, shift + 60, f.groundSpeedMmPerS);
    putI32le(p, shift + 64, f.headingE5);
    putU32le(p, shift + 68, f.speedAccuracyMmPerS);
    putU32le(p, shift + 72, f.headingAccuracyE5);
    return p;
}

// Always uses the unshifted layout.
inline ByteVector pvtFrame(const PvtFields& f) { return ubxFrame(0x01, 0x07, pvtPayload(f)); }

// A payload of `length` zero bytes with the time of week in front.
inline ByteVector ubxPayload(std::size_t length, std::uint32_t timeOfWeek) {
    // A length under 4 leaves the payload all zero, since the time field would not fit.
    ByteVector p(length, 0);
    putU32le(p, 0, timeOfWeek);
    return p;
}

}  // namespace velarun::testing
