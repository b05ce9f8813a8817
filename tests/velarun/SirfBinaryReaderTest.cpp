/*
 * Checks the SiRF binary reader end to end. Fixtures build framed messages: geodetic navigation,
 * device text, visible list and measurements. Each test writes the bytes to a temporary file,
 * loads it through LoadedSession and compares track points, satellite slots, session identity,
 * per-file flags and the messages sent to the UI. The tests cover how payload length and solution
 * bits shape each point, and how device text is parsed. They also check that a bad checksum or
 * broken framing stops reading while keeping the points already read.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "support/SirfUbxFixtures.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/binary/DeviceText.h"

namespace velarun {
namespace {

using testing::ByteVector;
using testing::concat;
using testing::GeodeticFields;
using testing::geodeticPayload;
using testing::LoadedSession;
using testing::sirfFrame;
using testing::TempDir;

// The loader adds this message whenever a file yields no point, and it comes after any framing
// error message.
constexpr const char* kNoTrackpoints = "no trackpoints found !";

// Wraps a geodetic payload in a SiRF frame; the default GeodeticFields produce the values checked
// in the first test.
ByteVector geodetic(GeodeticFields f) { return sirfFrame(geodeticPayload(f)); }

// Only the millisecond field changes, so frames built from it differ in time alone; second * 1000
// must stay within uint16, which holds up to second 65.
GeodeticFields atSecond(int second) {
    GeodeticFields f;
    f.milliseconds = static_cast<std::uint16_t>(second * 1000);
    return f;
}

std::string write(TempDir& dir, const ByteVector& bytes, const char* name = "log.sbn") {
    return dir.write(name, testing::asText(bytes));
}

TEST(SirfBinaryReader, GeodeticMessageOfExtendedFirmware) {
    TempDir dir;
    const LoadedSession loaded({write(dir, geodetic(GeodeticFields{}))});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    const TrackPoint& p = loaded.point(0);
    // The expected time is the fixture's whole-second UTC time in milliseconds plus its 56789 ms
    // field.
    EXPECT_EQ(p.timeMs, utcSeconds(2024, 6, 1, 12, 34, 0) * 1000 + 56789);
    EXPECT_NEAR(p.latitude, 47.1234567, 1e-12);
    EXPECT_NEAR(p.longitude, -8.7654321, 1e-12);
    EXPECT_NEAR(p.altitude, 123.45, 1e-12);
    EXPECT_NEAR(p.groundSpeed, 36.0, 1e-12);
    EXPECT_NEAR(p.course, 270.5, 1e-12);
    EXPECT_NEAR(p.verticalSpeed, -1.8, 1e-12);
    EXPECT_NEAR(p.pdop, 2.5, 1e-12);
    EXPECT_NEAR(p.hdop, 1.2, 1e-12);
    EXPECT_NEAR(p.deviceSpeed2, 35.64, 1e-12);
    EXPECT_NEAR(p.deviceValue2, 12.34, 1e-12);
    EXPECT_NEAR(p.speedAccuracy, 0.72, 1e-12);
    EXPECT_NEAR(p.verticalSpeedAccuracy, 1.08, 1e-12);
    EXPECT_EQ(p.courseAccuracy, 0.0);
    // The used list comes from the ID mask (PRNs 1, 2, 3, 4, 6), not from the count byte.
    EXPECT_EQ(p.satsUsed, 5);
    // PRN 5 is missing from the mask, so the fifth used slot holds PRN 6.
    EXPECT_EQ(loaded.satellites(0).usedPrn[4], 6);
    EXPECT_EQ(p.fixScore, 43);
    EXPECT_TRUE(loaded.session.hasSpeedAccuracy);
    EXPECT_TRUE(loaded.session.hasVerticalSpeedAccuracy);
    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x78u);
    EXPECT_EQ(flags.gsaMask, 0x1Fu);
    EXPECT_TRUE(flags.hasDeviceSpeed && flags.hasFixStatus && flags.hasHdop);
}

TEST(SirfBinaryReader, PayloadLengthDecidesTheExtraFields) {
    struct Case {
        std::size_t length;
        double deviceSpeed2;
        double speedAccuracy;
    };
    // Length 97 yields every extra field, 95 the device speed without speed accuracy, and 91 and
    // 96 neither of them.
    const Case cases[] = {{97, 35.64, 0.72}, {95, 35.64, 0.0}, {91, 0.0, 0.0}, {96, 0.0, 0.0}};
    TempDir dir;
    for (const Case& c : cases) {
        GeodeticFields f;
        f.length = c.length;
        const LoadedSession loaded({write(dir, geodetic(f))});
        ASSERT_TRUE(loaded.ok) << c.length;
        EXPECT_NEAR(loaded.point(0).deviceSpeed2, c.deviceSpeed2, 1e-12) << c.length;
        EXPECT_NEAR(loaded.point(0).speedAccuracy, c.speedAccuracy, 1e-12) << c.length;
        // Vertical speed accuracy is present only at the full length of 97.
        EXPECT_EQ(loaded.point(0).verticalSpeedAccuracy > 0.0, c.length == 97) << c.length;
        EXPECT_EQ(loaded.session.hasSpeedAccuracy, c.speedAccuracy > 0.0) << c.length;
    }
}

TEST(SirfBinaryReader, SolutionTypeGivesQualityAndMode) {
    struct Case {
        std::uint16_t solution;
        std::uint32_t idMask;
        bool valid;
        int fixScore;
    };
    const Case cases[] = {
        {0x0004, 0x1F, true, 43},   // 4+ satellites, five in the mask: mode 7
        {0x0004, 0x0F, true, 42},   // four in the mask: mode 5
        {0x0003, 0x1F, true, 41},   // 3-satellite solution: mode 3
        {0x0000, 0x1F, true, 31},   // no solution bits: quality 0
        {0x0004, 0x1F, false, 0},   // validity word set
    };
    TempDir dir;
    for (const Case& c : cases) {
        GeodeticFields f;
        f.solution = c.solution;
        f.idMask = c.idMask;
        // Any nonzero validity word drops fixScore to 0, even with a full solution and mask.
        f.validity = c.valid ? 0 : 1;
        const LoadedSession loaded({write(dir, geodetic(f))});
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.point(0).fixScore, c.fixScore) << c.solution << " " << c.idMask;
    }
}

TEST(SirfBinaryReader, AtMostTwelveUsedSatellitesFromTheMask) {
    TempDir dir;
    GeodeticFields f;
    f.idMask = 0xFFFF0000;  // PRNs 17 to 32
    const LoadedSession loaded({write(dir, geodetic(f))});
    ASSERT_TRUE(loaded.ok);
    // Sixteen bits are set but only twelve slots are filled: PRNs 17 to 28 (17 + 11), and slot 12
    // stays 0.
    EXPECT_EQ(loaded.point(0).satsUsed, 12);
    EXPECT_EQ(loaded.satellites(0).usedPrn[0], 17);
    EXPECT_EQ(loaded.satellites(0).usedPrn[11], 28);
    EXPECT_EQ(loaded.satellites(0).usedPrn[12], 0);
}

TEST(SirfBinaryReader, DeviceTextNamesTheLoggerAndSetsTheInterval) {
    TempDir dir;
    const std::string path =
        write(dir, concat({sirfFrame(testing::deviceTextPayload("RIDER X,832002108,1,V1.3(B1123T)")),
                           geodetic(atSecond(1)), geodetic(atSecond(2))}));
    const LoadedSession loaded({path});
    ASSERT_TRUE(loaded.ok);
    const Session& s = loaded.session;
    EXPECT_EQ(s.identity.userName, "RIDER X");
    EXPECT_EQ(s.identity.serialNo[0], "832002108");
    EXPECT_EQ(s.identity.firmware[0], "V1.3(B1123T)");
    EXPECT_EQ(s.trackInfos[0].text, "RIDER X 832002108 V1.3(B1123T) (1.0s)");
    EXPECT_EQ(s.sampleIntervalMs[0], 1000);
}

TEST(SirfBinaryReader, DeviceTextForms) {
    struct Case {
        std::string text;
        std::string user, serial, firmware;
        int intervalMs;
    };
    // Fields may be split by commas, by comma and space, or by spaces, and the interval may sit in
    // parentheses. The serial keeps nine characters (1234567890123 becomes 123456789). The
    // interval keeps at most three digits, so "1234" gives 123 s. A text with no separator yields
    // only a user name and an interval of 0.
    const Case cases[] = {
        {"PTT,832002108,1,V1.3(B1123T)", "PTT", "832002108", "V1.3(B1123T)", 1000},
        {"PTT, 832002108, (2) V1.3", "PTT", "832002108", "V1.3", 2000},
        {"PTT 832002108 (5) V1.3 beta", "PTT", "832002108", "V1.3 beta", 5000},
        {"NAME,1234567890123,10,FW", "NAME", "123456789", "FW", 10000},
        {"NAME,SN,1234,FW", "NAME", "SN", "FW", 123000},  // at most three digits
        {"ONLYNAME", "ONLYNAME", "", "", 0},
    };
    for (const Case& c : cases) {
        const DeviceText device = parseSirfDeviceText(c.text);
        EXPECT_EQ(device.userName, c.user) << c.text;
        EXPECT_EQ(device.serialNo, c.serial) << c.text;
        EXPECT_EQ(device.firmware, c.firmware) << c.text;
        EXPECT_EQ(device.intervalMs, c.intervalMs) << c.text;
    }
}

TEST(SirfBinaryReader, VisibleListAndMeasurementsFillTheSatellitesInView) {
    TempDir dir;
    std::vector<testing::VisibleSatellite> visible;
    // Fourteen visible satellites, ids 1 to 14, with azimuth id * 20 and elevation id * 5; slot 11
    // therefore holds id 12 at 240 and 60.
    for (std::uint8_t id = 1; id <= 14; ++id)
        visible.push_back({id, static_cast<std::int16_t>(id * 20), static_cast<std::int16_t>(id * 5)});
    const std::string path =
        write(dir, concat({sirfFrame(testing::visibleListPayload(visible)), geodetic(atSecond(1)),
                           sirfFrame(testing::measurementPayload(7, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49})),
                           sirfFrame(testing::measurementPayload(9, {30, 30, 30, 30, 30, 30, 30, 30, 30, 31})),
                           geodetic(atSecond(2))}));
    const LoadedSession loaded({path});
    ASSERT_TRUE(loaded.ok);
    const TrackPoint& first = loaded.point(0);
    EXPECT_EQ(first.satsInView, 14);
    const SatelliteSlots& a = loaded.satellites(0);
    EXPECT_EQ(a.viewPrn[11], 12);
    EXPECT_EQ(a.viewAzimuth[11], 240);
    EXPECT_EQ(a.viewElevation[11], 60);
    EXPECT_EQ(a.viewPrn[12], 0);  // only twelve entries are kept

    // The measurements fill the slots from the first on; the count stays the visible list's.
    EXPECT_EQ(loaded.point(1).satsInView, 14);
    const SatelliteSlots& b = loaded.satellites(1);
    EXPECT_EQ(b.viewPrn[0], 7);
    EXPECT_EQ(b.viewSnr[0], 44);
    EXPECT_EQ(b.viewPrn[1], 9);
    EXPECT_EQ(b.viewSnr[1], 30);
    EXPECT_EQ(loaded.session.fileFlags[0].gsvMask, 0x1Fu);
}

TEST(SirfBinaryReader, OtherDatumIsReportedOnceAfterLoading) {
    TempDir dir;
    GeodeticFields other = atSecond(2);
    // Two later frames use another datum, yet only one message is expected, and it comes after
    // loading.
    other.datum = 7;
    const LoadedSession loaded({write(dir, concat({geodetic(atSecond(1)), geodetic(other), geodetic(other)}))});
    ASSERT_TRUE(loaded.ok);
    // A different datum does not drop points; all three are kept.
    EXPECT_EQ(loaded.session.pointCount(), 3u);
    EXPECT_EQ(loaded.ui.messages, std::vector<std::string>{"unknown Map Datum detected != WGS 84"});
}

TEST(SirfBinaryReader, CorruptFrameEndsTheFileAndKeepsThePointsBeforeIt) {
    TempDir dir;
    ByteVector damaged = geodetic(atSecond(3));
    damaged[30] ^= 0x01;  // a latitude byte; the stored checksum no longer fits
    // The stored checksum is the two bytes after the payload, read high byte first.
    const std::uint16_t stored = static_cast<std::uint16_t>(damaged[101] << 8 | damaged[102]);
    const LoadedSession loaded(
        {write(dir, concat({geodetic(atSecond(1)), geodetic(atSecond(2)), damaged, geodetic(atSecond(4))}))});
    ASSERT_TRUE(loaded.ok);
    // Reading stops at the damaged frame, so the valid frame at second 4 is lost and only two
    // points remain.
    EXPECT_EQ(loaded.session.pointCount(), 2u);
    // Flipping the low bit changes that byte by exactly one: +1 if the bit is now set, -1 if it is
    // cleared. The recomputed checksum therefore differs from the stored one by that step.
    const int computed = stored + ((damaged[30] & 1) ? 1 : -1);
    char expected[100];
    std::snprintf(expected, sizeof expected, "binary data checksum error! ID:41 point:2 (%04x - %04x)", stored,
                  computed);
    EXPECT_EQ(loaded.ui.messages, std::vector<std::string>{expected});
}

TEST(SirfBinaryReader, DamagedFramingMessages) {
    const ByteVector good = geodetic(atSecond(1));
    ByteVector wrongEnd = good;
    // Changing the last byte breaks the frame's end signature while leaving the payload and
    // checksum intact.
    wrongEnd.back() = 0x00;
    ByteVector tooLong = sirfFrame(ByteVector(1100, 0x01));
    // Each case gives a name, the file bytes, the one error message expected (empty for none) and
    // the number of points kept. Trailing junk after a good frame and a lone start byte at the end
    // both stop reading without a message.
    const struct {
        const char* name;
        ByteVector bytes;
        std::string message;
        std::size_t points;
    } cases[] = {
        {"garbage first", concat({ByteVector{0x12, 0x34}, good}), "start sequence not found in binary file!", 0},
        {"garbage later", concat({good, ByteVector{0x12, 0x34, 0x56}}), "", 1},
        {"length cut", concat({good, ByteVector{0xA0, 0xA2, 0x00}}), "cannot read pay-load length from binary file!", 1},
        {"payload cut", concat({good, ByteVector(good.begin(), good.begin() + 50)}),
         "cannot read pay-load from binary file!", 1},
        {"checksum cut", concat({good, ByteVector(good.begin(), good.end() - 3)}),
         "cannot read checksum from binary file!", 1},
        {"end cut", concat({good, ByteVector(good.begin(), good.end() - 1)}), "cannot read end signature binary file!",
         1},
        {"end wrong", concat({good, wrongEnd, good}), "wrong end signature in binary file!", 1},
        {"odd byte at end", concat({good, ByteVector{0xA0}}), "", 1},
        // Only 1024 payload bytes are read; the next two are taken for the checksum.
        {"too long", concat({good, tooLong}), "binary data checksum error! ID:01 point:1 (0101 - 0400)", 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const LoadedSession loaded({write(dir, c.bytes)});
        EXPECT_EQ(loaded.session.pointCount(), c.points) << c.name;
        std::vector<std::string> expected;
        // An empty message means the case expects reading to stop silently.
        if (!c.message.empty()) expected.push_back(c.message);
        // The no-trackpoints line is added only when nothing was read.
        if (c.points == 0) expected.push_back(kNoTrackpoints);
        EXPECT_EQ(loaded.ui.messages, expected) << c.name;
    }
}

}  // namespace
}  // namespace velarun
