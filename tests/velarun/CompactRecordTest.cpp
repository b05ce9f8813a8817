/*
 * Checks the compact record and the SBP header in both directions. A byte sample laid out by hand
 * pins each field's offset. Random bytes show that decodeCompactRecord and encodeCompactRecord
 * undo each other for any input. compactRecordFromValues is checked for unit scaling, rounding
 * half away from zero and clamping to each field's range, and the packed date-time word for round
 * trips. encodeSbpHeader and parseSbpHeader are checked for framing, cut fields, the
 * seconds-or-milliseconds interval rule and missing fields.
 */
#include <gtest/gtest.h>

#include <random>

#include "libs/binary/CompactRecord.h"
#include "libs/binary/CompactRecordWriting.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/binary/SbpHeader.h"

namespace velarun {
namespace {

// 2024-06-01 12:34:05, mask bits 0, 2 and 31, latitude -33.5, longitude 151.2345678, -42 m,
// 12.34 m/s, course 359.99, climb -3.21 m/s, errors 25 and 40 cm/s (laid out with an
// independent packer).
constexpr CompactRecordBytes kLayoutSample = {0x07, 0x09, 0x03, 0x14, 0x85, 0xC8, 0x82, 0x49, 0x05, 0x00, 0x00,
                                              0x80, 0x40, 0x4E, 0x08, 0xEC, 0x4E, 0x90, 0x24, 0x5A, 0x98, 0xEF,
                                              0xFF, 0xFF, 0xD2, 0x04, 0x9F, 0x8C, 0xBF, 0xFE, 0x19, 0x28};

// Decoding the sample must give the values its comment lists, in field units, and encoding the
// result must rebuild the same bytes, so one fixture pins both the layout and the round trip.
TEST(CompactRecord, DecodesEveryFieldAtItsOffset) {
    const CompactRecord r = decodeCompactRecord(kLayoutSample);
    EXPECT_EQ(r.hdopTimes5, 7);
    EXPECT_EQ(r.satellites, 9);
    // 5123 is second 5 times 1000 plus 123 ms, so this field carries the seconds as well as the
    // milliseconds, while the packed word repeats the second.
    EXPECT_EQ(r.millisecondOfMinute, 5123);
    EXPECT_EQ(r.packedDateTime, 0x4982C885u);
    // 0x80000005 is bits 0, 2 and 31 set.
    EXPECT_EQ(r.usedSatelliteMask, 0x80000005u);
    // Coordinates are degrees times 10^7, so -33.5 becomes -335000000.
    EXPECT_EQ(r.latitudeE7, -335000000);
    EXPECT_EQ(r.longitudeE7, 1512345678);
    // Altitude is in centimetres, so -42 m is -4200; speeds are in cm/s and course is in
    // hundredths of a degree.
    EXPECT_EQ(r.altitudeCm, -4200);
    EXPECT_EQ(r.speedCmPerS, 1234);
    EXPECT_EQ(r.courseTimes100, 35999);
    EXPECT_EQ(r.climbCmPerS, -321);
    EXPECT_EQ(r.speedErrorCmPerS, 25);
    EXPECT_EQ(r.verticalSpeedErrorCmPerS, 40);
    EXPECT_EQ(encodeCompactRecord(r), kLayoutSample);

    EXPECT_EQ(unpackCompactDateTime(r.packedDateTime), (CompactDateTime{2024, 6, 1, 12, 34, 5}));
}

// Arbitrary bytes, including ones no writer would produce, must survive decode and encode
// unchanged, so no field may be normalised or clamped, and no unused bit may be dropped on the
// way. The fixed seed makes a failure repeatable.
TEST(CompactRecord, EncodeAndDecodeAreExactInverses) {
    std::mt19937 random(20240601);
    for (int i = 0; i < 2000; ++i) {
        CompactRecordBytes bytes;
        // Only the low 8 bits of each 32-bit draw are kept.
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        const CompactRecord record = decodeCompactRecord(bytes);
        // ASSERT stops the loop at the first mismatch instead of reporting up to 2000 failures.
        ASSERT_EQ(encodeCompactRecord(record), bytes);
        // Checks the other direction as well: record to bytes and back to record.
        ASSERT_EQ(decodeCompactRecord(encodeCompactRecord(record)), record);
    }
}

// The last case holds hour 31 and minute and second 63, which no clock shows. The packing
// therefore keeps raw field values without calendar checks, and each field must hold at least
// those maxima. The years tried run from 2000 to 2085.
TEST(CompactRecord, PackedDateTimeRoundTripsAndMonthZeroIsDecemberBefore) {
    const CompactDateTime cases[] = {
        {2000, 1, 1, 0, 0, 0}, {2007, 12, 31, 23, 59, 59}, {2022, 3, 14, 7, 38, 49}, {2085, 3, 31, 31, 63, 63}};
    // Streaming the year names the failing case.
    for (const CompactDateTime& c : cases) EXPECT_EQ(unpackCompactDateTime(packCompactDateTime(c)), c) << c.year;
    // A zero word decodes to year 2000 with month 0; the value is left for the reader to interpret
    // and is not corrected here.
    const CompactDateTime zero = unpackCompactDateTime(0);
    EXPECT_EQ(zero.year, 2000);
    EXPECT_EQ(zero.month, 0);
}

// Speeds arrive in km/h and are stored in cm/s: 72 km/h is 20 m/s, or 2000 cm/s, and -3.6 km/h is
// -100 cm/s. Altitude -4.204 m is -420.4 cm, stored as -420. Course 359.996 is 35999.6, stored as
// 36000 without wrapping to 0. HDOP 1.1 times 5 is 5.5, rounded up to 6, and a speed accuracy of
// 0.9 km/h is 25 cm/s.
TEST(CompactRecordWriting, StoresValuesWithTheWritersRounding) {
    CompactFixValues fix;
    // Milliseconds since the epoch: the 56 s and 789 ms reappear as 56789 in millisecondOfMinute.
    fix.timeMs = utcSeconds(2024, 6, 1, 12, 34, 56) * 1000 + 789;
    fix.latitude = -33.5;
    fix.longitude = 151.2345678;
    fix.altitude = -4.204;
    fix.groundSpeed = 72.0;
    fix.course = 359.996;
    fix.verticalSpeed = -3.6;
    fix.hdop = 1.1;
    fix.satsUsed = 4;
    fix.usedPrn = {3, 0, 40, 17, 5};  // the fifth is past satsUsed
    fix.speedAccuracy = 0.9;
    fix.verticalSpeedAccuracy = 100.0;  // beyond the byte
    const CompactRecord r = compactRecordFromValues(fix);
    EXPECT_EQ(r.latitudeE7, -335000000);  // negative values half away from zero
    EXPECT_EQ(r.longitudeE7, 1512345678);
    EXPECT_EQ(r.altitudeCm, -420);
    EXPECT_EQ(r.speedCmPerS, 2000);
    EXPECT_EQ(r.courseTimes100, 36000);
    EXPECT_EQ(r.climbCmPerS, -100);
    EXPECT_EQ(r.hdopTimes5, 6);
    EXPECT_EQ(r.satellites, 4);
    // Only the first satsUsed PRNs count. PRN 3 sets bit 2 and PRN 17 sets bit 16, bit 31 comes
    // from the other two of the first four, and the fifth entry, 5, leaves bit 4 clear.
    EXPECT_EQ(r.usedSatelliteMask, (1u << 2) | (1u << 16) | 0x80000000u);
    EXPECT_EQ(r.speedErrorCmPerS, 25);
    // 100 km/h is about 2778 cm/s, so the one-byte field holds its largest value.
    EXPECT_EQ(r.verticalSpeedErrorCmPerS, 255);
    EXPECT_EQ(r.millisecondOfMinute, 56789);
    EXPECT_EQ(unpackCompactDateTime(r.packedDateTime), (CompactDateTime{2024, 6, 1, 12, 34, 56}));
}

// Half units go away from zero on both sides; a value beyond its field is stored as the nearest
// value the field holds, so a bad HDOP or speed error stays bad instead of wrapping round.
TEST(CompactRecordWriting, RoundsHalfAwayFromZeroAndKeepsEveryFieldWithinItsRange) {
    // Each case sets one input on an otherwise default CompactFixValues and reads one field back.
    // The field is widened to int64 so that signed and unsigned fields of any width compare
    // against one expected type.
    struct Case {
        const char* what;
        void (*set)(CompactFixValues&);
        std::int64_t (*get)(const CompactRecord&);
        std::int64_t stored;
    };
    // HDOP 52 times 5 is 260, and 0.1 times 5 is 0.5, rounded to 1. 3000 km/h is 83333 cm/s.
    // Course 700 is 70000, which is clamped, not reduced modulo 360. -0.0252 km/h is -0.7 cm/s.
    // 9.2 km/h is 255.6 cm/s, just past the byte. -2^-24 degrees is -0.596e-7 and -2^-26 is
    // -0.149e-7. ±0.125 m is ±12.5 cm. -3e7 m is -3e9 cm, below the 32-bit minimum. The satellite
    // count alone is not clamped: 300 keeps its low byte, 300 - 256 = 44.
    const Case cases[] = {
        {"hdop 99.99", [](CompactFixValues& f) { f.hdop = 99.99; }, [](const CompactRecord& r) -> std::int64_t { return r.hdopTimes5; }, 255},
        {"hdop 52", [](CompactFixValues& f) { f.hdop = 52; }, [](const CompactRecord& r) -> std::int64_t { return r.hdopTimes5; }, 255},
        {"hdop 0.1", [](CompactFixValues& f) { f.hdop = 0.1; }, [](const CompactRecord& r) -> std::int64_t { return r.hdopTimes5; }, 1},
        {"hdop -1", [](CompactFixValues& f) { f.hdop = -1; }, [](const CompactRecord& r) -> std::int64_t { return r.hdopTimes5; }, 0},
        {"speed 3000 km/h", [](CompactFixValues& f) { f.groundSpeed = 3000; }, [](const CompactRecord& r) -> std::int64_t { return r.speedCmPerS; }, 65535},
        {"speed -1 km/h", [](CompactFixValues& f) { f.groundSpeed = -1; }, [](const CompactRecord& r) -> std::int64_t { return r.speedCmPerS; }, 0},
        {"course 700", [](CompactFixValues& f) { f.course = 700; }, [](const CompactRecord& r) -> std::int64_t { return r.courseTimes100; }, 65535},
        {"climb +2000 km/h", [](CompactFixValues& f) { f.verticalSpeed = 2000; }, [](const CompactRecord& r) -> std::int64_t { return r.climbCmPerS; }, 32767},
        {"climb -2000 km/h", [](CompactFixValues& f) { f.verticalSpeed = -2000; }, [](const CompactRecord& r) -> std::int64_t { return r.climbCmPerS; }, -32768},
        {"climb -0.0252 km/h", [](CompactFixValues& f) { f.verticalSpeed = -0.0252; }, [](const CompactRecord& r) -> std::int64_t { return r.climbCmPerS; }, -1},
        {"speed error 10 km/h", [](CompactFixValues& f) { f.speedAccuracy = 10; }, [](const CompactRecord& r) -> std::int64_t { return r.speedErrorCmPerS; }, 255},
        {"climb error 9.2 km/h", [](CompactFixValues& f) { f.verticalSpeedAccuracy = 9.2; }, [](const CompactRecord& r) -> std::int64_t { return r.verticalSpeedErrorCmPerS; }, 255},
        {"latitude -2^-24", [](CompactFixValues& f) { f.latitude = -0x1p-24; }, [](const CompactRecord& r) -> std::int64_t { return r.latitudeE7; }, -1},
        {"latitude -2^-26", [](CompactFixValues& f) { f.latitude = -0x1p-26; }, [](const CompactRecord& r) -> std::int64_t { return r.latitudeE7; }, 0},
        {"longitude -18.4", [](CompactFixValues& f) { f.longitude = -18.4; }, [](const CompactRecord& r) -> std::int64_t { return r.longitudeE7; }, -184000000},
        {"longitude 300", [](CompactFixValues& f) { f.longitude = 300; }, [](const CompactRecord& r) -> std::int64_t { return r.longitudeE7; }, 2147483647},
        {"altitude -0.125", [](CompactFixValues& f) { f.altitude = -0.125; }, [](const CompactRecord& r) -> std::int64_t { return r.altitudeCm; }, -13},
        {"altitude 0.125", [](CompactFixValues& f) { f.altitude = 0.125; }, [](const CompactRecord& r) -> std::int64_t { return r.altitudeCm; }, 13},
        {"altitude -3e7", [](CompactFixValues& f) { f.altitude = -3e7; }, [](const CompactRecord& r) -> std::int64_t { return r.altitudeCm; }, -2147483648LL},
        {"satellites 300: the low byte", [](CompactFixValues& f) { f.satsUsed = 300; }, [](const CompactRecord& r) -> std::int64_t { return r.satellites; }, 44},
    };
    // A fresh default input for each case keeps earlier cases from leaking into later ones.
    for (const Case& c : cases) {
        CompactFixValues fix;
        c.set(fix);
        EXPECT_EQ(c.get(compactRecordFromValues(fix)), c.stored) << c.what;
    }
}

// Byte 0 is 9 plus the text length. Bytes 2 and 3 are the start pair, bytes 4 and 5 the payload
// length with the high byte first, and byte 6 the id. The text starts at byte 7 and is followed by
// a two-byte sum. The end pair 0xB0 0xB3 sits at the offset byte 0 names, and 0xFF fills the rest
// up to kSbpHeaderSize.
TEST(SbpHeader, EncodesTheFramedDeviceText) {
    // The interval is passed in milliseconds and written in seconds, so 1000 becomes the "1" in
    // the text.
    const SbpHeaderBytes header = encodeSbpHeader("RIDER", "1234", 1000, "FW1.0");
    const std::string text = "RIDER,1234,1,FW1.0";
    EXPECT_EQ(header[0], 27);  // 9 + 18: where the end sequence starts
    EXPECT_EQ(header[1], 0);
    EXPECT_EQ(header[2], 0xA0);
    EXPECT_EQ(header[3], 0xA2);
    EXPECT_EQ(header[4], 0);
    // 19 is the id byte plus the 18 text bytes.
    EXPECT_EQ(header[5], 19);
    EXPECT_EQ(header[6], 0xFD);
    EXPECT_EQ(std::string(header.begin() + 7, header.begin() + 25), text);
    EXPECT_EQ(header[25], 0x05);  // 0xFD + text bytes = 0x051E
    EXPECT_EQ(header[26], 0x1E);
    EXPECT_EQ(header[27], 0xB0);
    EXPECT_EQ(header[28], 0xB3);
    for (std::size_t k = 29; k < kSbpHeaderSize; ++k) EXPECT_EQ(header[k], 0xFF) << k;
}

// Each field is cut before writing: the user name to 13 characters, the serial to 8 and the
// firmware to 14. The interval, 5000000 ms or 5000 s, is cut to 999 s and written as three digits.
TEST(SbpHeader, LongFieldsAreCutSoTheHeaderAlwaysFits) {
    const SbpHeaderBytes header =
        encodeSbpHeader("ABCDEFGHIJKLMNOPQ", "123456789012", 5000000, "FIRMWARE-0123456789");
    const DeviceText device = parseSbpHeader(header);
    EXPECT_EQ(device.userName, "ABCDEFGHIJKLM");
    EXPECT_EQ(device.serialNo, "12345678");
    EXPECT_EQ(device.intervalMs, 999);  // 999 s is written; read back, 999 counts as milliseconds
    EXPECT_EQ(device.firmware, "FIRMWARE-01234");
    // 9 + 13 + 1 + 8 + 1 + 3 + 1 + 14 = 50: the 9 fixed bytes plus the cut fields and their three
    // commas.
    EXPECT_EQ(header[0], 9 + 13 + 1 + 8 + 1 + 3 + 1 + 14);
    EXPECT_EQ(header[header[0]], 0xB0);
}

// Builds a header by hand with only the length byte, the id and the text set, and every other byte
// left at 0xFF, so parseSbpHeader is exercised on those three alone. A negative length means 9
// plus the text size.
SbpHeaderBytes headerWithText(const std::string& text, int length = -1, std::uint8_t id = 0xFD) {
    SbpHeaderBytes header;
    header.fill(0xFF);
    header[0] = static_cast<std::uint8_t>(length >= 0 ? length : 9 + static_cast<int>(text.size()));
    header[6] = id;
    std::copy(text.begin(), text.end(), header.begin() + 7);
    return header;
}

// Read back, an interval below 40 counts as seconds and is multiplied by 1000, and 40 or more
// counts as milliseconds. Only the first four digits are read, and a missing interval means 1000
// ms. The parser keeps up to 9 serial characters and 14 firmware characters.
TEST(SbpHeader, IntervalFieldAndMissingFields) {
    struct Case {
        std::string text;
        int intervalMs;
        std::string serial;
        std::string firmware;
    };
    const Case cases[] = {
        {"U,SN,2,FW", 200, "SN", "FW"},           // the 5 Hz setting
        {"U,SN,1,FW", 1000, "SN", "FW"},          //
        {"U,SN,100,FW", 100, "SN", "FW"},         // 40 and more: milliseconds
        {"U,SN,39,FW", 39000, "SN", "FW"},        //
        {"U,SN,12345,FW", 1234, "SN", "FW"},      // at most four digits
        {"U,SN", 1000, "SN", ""},                 // no third comma
        {"U,SERIAL1234,5,F", 5000, "SERIAL123", "F"},
        {"U,SN,1,FIRMWARE-LONGER-THAN-14", 1000, "SN", "FIRMWARE-LONGE"},
    };
    for (const Case& c : cases) {
        const DeviceText device = parseSbpHeader(headerWithText(c.text));
        EXPECT_EQ(device.userName, "U") << c.text;
        EXPECT_EQ(device.serialNo, c.serial) << c.text;
        EXPECT_EQ(device.intervalMs, c.intervalMs) << c.text;
        EXPECT_EQ(device.firmware, c.firmware) << c.text;
    }
    // The extended header's fifth field is not part of the firmware.
    EXPECT_EQ(parseSbpHeader(headerWithText("U,SN,1,FW,EXTRA", -1, 0xDF)).firmware, "FW");
    // A length byte of 64 or more: the whole header is text.
    EXPECT_EQ(parseSbpHeader(headerWithText("U,SN,1,FW", 200)).serialNo, "SN");
    // A length too short to hold any text.
    const DeviceText empty = parseSbpHeader(headerWithText("U,SN,1,FW", 3));
    EXPECT_EQ(empty.userName, "");
    EXPECT_EQ(empty.intervalMs, 1000);
}

}  // namespace
}  // namespace velarun
