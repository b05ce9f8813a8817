/*
 * Builds SiRF binary and u-blox UBX payloads and frames for the reader tests and the fuzz seeds.
 * Each field struct holds default values, and its payload function writes them at fixed byte
 * offsets through ByteBuilder: big-endian with putBe for SiRF, with put for UBX. A length field
 * then fixes the payload size, so a test can make short messages. Framing is left to
 * encodeSirfFrame and encodeUbxFrame, through the sirfFrame and ubxFrame helpers.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "libs/binary/SirfFrame.h"
#include "support/ByteBuilder.h"
#include "velarun/readers/ublox/UbxFrame.h"

// Payloads and frames of SiRF binary (".sbn") and u-blox (".ubx") logs, for the reader tests
// and the fuzz seeds.
namespace velarun::testing {

// ---- SiRF binary (".sbn")

struct GeodeticFields {
    // The default of 97 reaches the last field, which sits at offset 96. A smaller value cuts off
    // the trailing fields, so a reader meets a truncated message.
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

// Message 41 of f.length bytes: the fields past that length are left out.
inline ByteVector geodeticPayload(const GeodeticFields& f) {
    ByteBuilder p;
    // The builder grows as fields are placed at their offsets, and resize then sets the size to
    // f.length. A test can therefore shorten the message without touching any field.
    p.put<std::uint8_t>(0, 41).putBe(1, f.validity).putBe(3, f.solution);
    p.putBe(11, static_cast<std::uint16_t>(f.year)).put(13, static_cast<std::uint8_t>(f.month));
    p.put(14, static_cast<std::uint8_t>(f.day)).put(15, static_cast<std::uint8_t>(f.hour));
    p.put(16, static_cast<std::uint8_t>(f.minute)).putBe(17, f.milliseconds).putBe(19, f.idMask);
    p.putBe(23, f.latitudeE7).putBe(27, f.longitudeE7).putBe(31, f.altitudeCm).put(39, f.datum);
    p.putBe(40, f.speedCmPerS).putBe(42, f.courseTimes100).putBe(46, f.climbCmPerS).putBe(50, f.horizontalErrorCm);
    p.put(88, f.satellites).put(89, f.hdopTimes5).putBe(91, f.deviceSpeedCmPerS).putBe(93, f.deviceValue);
    p.put(95, f.speedErrorCmPerS).put(96, f.verticalSpeedErrorCmPerS);
    return p.resize(f.length).vector();
}

struct VisibleSatellite {
    std::uint8_t id;
    std::int16_t azimuth;
    std::int16_t elevation;
};

inline ByteVector visibleListPayload(const std::vector<VisibleSatellite>& satellites) {
    // The size is 2 leading bytes plus 5 per satellite, with the id at +0, azimuth at +1 and
    // elevation at +3. For example, three satellites give 2 + 15 = 17 bytes.
    ByteBuilder p(2 + 5 * satellites.size());
    p.put<std::uint8_t>(0, 13).put(1, static_cast<std::uint8_t>(satellites.size()));
    for (std::size_t k = 0; k < satellites.size(); ++k) {
        const std::size_t at = 2 + 5 * k;
        p.put(at, satellites[k].id).putBe(at + 1, satellites[k].azimuth).putBe(at + 3, satellites[k].elevation);
    }
    return p.vector();
}

inline ByteVector measurementPayload(std::uint8_t satellite, std::initializer_list<std::uint8_t> tenCn0) {
    // The size is fixed at 56 bytes, and the satellite goes at offset 6. The given values fill one
    // byte each from offset 38 on, so ten values reach byte 47.
    ByteBuilder p(56);
    p.put<std::uint8_t>(0, 28).put(6, satellite);
    std::size_t at = 38;
    for (const std::uint8_t value : tenCn0) p.put(at++, value);
    return p.vector();
}

// The device text plus the one byte the loggers put after it.
inline ByteVector deviceTextPayload(const std::string& text) {
    // The text starts right after the leading byte, and the trailing space is appended after it.
    return ByteBuilder().put<std::uint8_t>(0, 253).text(1, text).append(" ").vector();
}

inline ByteVector sirfFrame(const ByteVector& payload) { return encodeSirfFrame(payload); }

// ---- u-blox UBX (".ubx")

inline ByteVector ubxFrame(std::uint8_t messageClass, std::uint8_t id, const ByteVector& payload) {
    return encodeUbxFrame(messageClass, id, payload);
}
// This overload lets a test pass a builder from ubxPayload straight in, without calling vector()
// itself.
inline ByteVector ubxFrame(std::uint8_t messageClass, std::uint8_t id, const ByteBuilder& payload) {
    return ubxFrame(messageClass, id, payload.vector());
}

struct PvtFields {
    // The payload is cut to this length after the fields are written, so a smaller value drops the
    // fields at the end.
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
    // Every offset moves by shift, but resize still uses f.length. With shift 4, headingAccuracyE5
    // lands at bytes 76 to 79, which is still inside the default 92.
    ByteBuilder p;
    p.put(shift + 0, f.timeOfWeek).put(shift + 4, static_cast<std::uint16_t>(f.year));
    p.put(shift + 6, static_cast<std::uint8_t>(f.month)).put(shift + 7, static_cast<std::uint8_t>(f.day));
    p.put(shift + 8, static_cast<std::uint8_t>(f.hour)).put(shift + 9, static_cast<std::uint8_t>(f.minute));
    p.put(shift + 10, static_cast<std::uint8_t>(f.second)).put(shift + 16, f.nanoseconds);
    p.put(shift + 20, f.fixType).put(shift + 23, f.satellites).put(shift + 24, f.longitudeE7);
    p.put(shift + 28, f.latitudeE7).put(shift + 32, f.heightMm).put(shift + 40, f.horizontalAccuracyMm);
    p.put(shift + 60, f.groundSpeedMmPerS).put(shift + 64, f.headingE5).put(shift + 68, f.speedAccuracyMmPerS);
    p.put(shift + 72, f.headingAccuracyE5);
    return p.resize(f.length).vector();
}

// The frame carries the payload unshifted, under class 0x01 and id 0x07.
inline ByteVector pvtFrame(const PvtFields& f) { return ubxFrame(0x01, 0x07, pvtPayload(f)); }

// A payload of `length` zero bytes with the time of week in front, for the test to fill in.
inline ByteBuilder ubxPayload(std::size_t length, std::uint32_t timeOfWeek) {
    // The function returns the builder itself rather than a vector, so a test can chain more put
    // calls and hand the result to ubxFrame.
    return ByteBuilder(length).put(0, timeOfWeek);
}

}  // namespace velarun::testing
