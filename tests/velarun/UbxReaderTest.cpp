/*
 * Feeds hand-built u-blox binary logs to the loader through LoadedSession and checks the points,
 * session flags and messages it yields. Helpers write single frames field by field at fixed
 * payload offsets. Frames with the same time of week form one epoch, and that epoch's messages
 * merge into one point. Every test here loses its final two epochs, so most tests append two extra
 * epochs to keep the ones they check. Other tests cover damaged, misaligned, overlong and
 * truncated input, satellite lists, earth-centred positions and the point array's capacity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/LoadHelpers.h"
#include "support/SirfUbxFixtures.h"
#include "velarun/model/UtcTime.h"

namespace velarun {
namespace {

using testing::ByteBuilder;
using testing::ByteVector;
using testing::concat;
using testing::LoadedSession;
using testing::PvtFields;
using testing::pvtFrame;
using testing::TempDir;
using testing::ubxFrame;
using testing::ubxPayload;

// Text the loader reports when a frame or file can't be read; some tests expect it more than once.
constexpr const char* kCannotRead = "cannot read from binary file!";

// PVT fields with only the time of week and the UTC second changed; all other fields keep the
// PvtFields defaults, which the expected latitude, speed and accuracy values rest on.
PvtFields pvtAt(std::uint32_t timeOfWeek, int second) {
    PvtFields f;
    f.timeOfWeek = timeOfWeek;
    f.second = second;
    return f;
}

// Position frame: longitude and latitude in 1e-7 degrees at offsets 4 and 8, so -1234567890
// becomes -123.456789 degrees.
ByteVector posLlh(std::uint32_t tow, std::int32_t lonE7, std::int32_t latE7) {
    ByteBuilder p = ubxPayload(28, tow);
    p.put(4, lonE7).put(8, latE7);
    p.put<std::int32_t>(16, 321500);  // 321.5 m above mean sea level
    p.put<std::uint32_t>(20, 2500);   // 2.5 m horizontal accuracy
    p.put<std::uint32_t>(24, 4000);
    return ubxFrame(0x01, 0x02, p);
}

// Velocity frame: speed in cm/s at 20, so 1500 becomes 15 m/s = 54 km/h; heading and its accuracy
// in 1e-5 degrees, and 40 cm/s speed accuracy, which the loader gives as 1.44 km/h.
ByteVector velNed(std::uint32_t tow, std::uint32_t speedCmPerS) {
    ByteBuilder p = ubxPayload(36, tow);
    p.put(20, speedCmPerS);
    p.put<std::int32_t>(24, 18000000);  // 180 degrees
    p.put<std::uint32_t>(28, 40).put<std::uint32_t>(32, 250000);
    return ubxFrame(0x01, 0x12, p);
}

// UTC frame: 0.5 s of nanoseconds at 8, then year, month 1, day 2, hour 3, minute 4 and the
// second; only the last byte differs between a valid frame and an invalid one.
ByteVector timeUtc(std::uint32_t tow, bool valid, int year, int second) {
    ByteBuilder p = ubxPayload(20, tow);
    p.put<std::int32_t>(8, 500000000).put(12, static_cast<std::uint16_t>(year));
    p.put<std::uint8_t>(14, 1).put<std::uint8_t>(15, 2).put<std::uint8_t>(16, 3).put<std::uint8_t>(17, 4);
    p.put(18, static_cast<std::uint8_t>(second)).put<std::uint8_t>(19, valid ? 0x07 : 0x06);
    return ubxFrame(0x01, 0x21, p);
}

// Writes the bytes as a file in dir and returns its path for LoadedSession.
std::string write(TempDir& dir, const ByteVector& bytes, const char* name = "log.ubx") {
    return dir.write(name, testing::asText(bytes));
}

TEST(UbxReader, NavPvtGivesOnePointPerEpochAndTheLastTwoEpochsAreDropped) {
    TempDir dir;
    PvtFields second = pvtAt(2000, 30);
    second.nanoseconds = 999600000;  // rounds up to the next second
    // Four epochs one second apart in time of week; only the first two become points.
    const LoadedSession loaded(
        {write(dir, concat({pvtFrame(pvtAt(1000, 30)), pvtFrame(second), pvtFrame(pvtAt(3000, 32)),
                            pvtFrame(pvtAt(4000, 33))}))});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    // Epoch 4 is still open at the end and epoch 3 is taken back.
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    const std::int64_t base = utcSeconds(2023, 7, 14, 10, 20, 30) * 1000;
    const TrackPoint& p = loaded.point(0);
    // The default fields give 250 ms past the full second; the second epoch's 30.9996 s rounds to
    // 31.000 s, which is 1000 ms later.
    EXPECT_EQ(p.timeMs, base + 250);
    EXPECT_EQ(loaded.point(1).timeMs, base + 1000);
    EXPECT_NEAR(p.latitude, 47.0, 1e-12);
    EXPECT_NEAR(p.longitude, 8.5, 1e-12);
    EXPECT_NEAR(p.altitude, 450.5, 1e-9);
    EXPECT_NEAR(p.groundSpeed, 45.0, 1e-12);
    EXPECT_NEAR(p.course, 90.0, 1e-12);
    EXPECT_NEAR(p.speedAccuracy, 1.08, 1e-12);
    EXPECT_NEAR(p.courseAccuracy, 1.5, 1e-12);
    EXPECT_NEAR(p.pdop, 1.5, 1e-12);
    EXPECT_NEAR(p.hdop, 0.3, 1e-12);
    EXPECT_EQ(p.verticalSpeedAccuracy, 0.0);
    EXPECT_EQ(p.satsUsed, 9);
    EXPECT_EQ(p.fixScore, 43);
    const Session& s = loaded.session;
    EXPECT_TRUE(s.uBloxSource);
    EXPECT_TRUE(s.hasSpeedAccuracy);
    EXPECT_TRUE(s.hasCourseAccuracy);
    EXPECT_FALSE(s.hasVerticalSpeedAccuracy);
    EXPECT_EQ(s.fileFlags[0].ggaMask, 0x58u);
    EXPECT_EQ(s.fileFlags[0].gsaMask, 0x13u);
    EXPECT_EQ(s.trackInfos[0].fileIndex, 0);
}

TEST(UbxReader, MessagesOfOneEpochMergeIntoOnePoint) {
    TempDir dir;
    ByteBuilder dop = ubxPayload(18, 1000);
    dop.put<std::uint16_t>(6, 210).put<std::uint16_t>(10, 180).put<std::uint16_t>(12, 95);
    ByteBuilder velEcef = ubxPayload(20, 1000);
    velEcef.put<std::int32_t>(4, 300).put<std::int32_t>(8, -400).put<std::uint32_t>(16, 50);
    ByteVector epochs;
    // Three filler epochs of position and velocity, so epochs 1000 and 2000 survive the dropped
    // final two.
    for (std::uint32_t tow : {2000u, 3000u, 4000u}) epochs = concat({epochs, posLlh(tow, 1, 2), velNed(tow, 100)});
    // Epoch 1000 gets position, velocity, DOP and ECEF velocity frames. DOP 210, 180 and 95 become
    // PDOP 2.1, VDOP 1.8 and HDOP 0.95. ECEF velocity (3, -4) m/s becomes 5 m/s = 18 km/h, and its
    // 0.5 m/s accuracy becomes 1.8 km/h.
    const LoadedSession loaded({write(dir, concat({posLlh(1000, -1234567890, 512345678), velNed(1000, 1500),
                                                     ubxFrame(0x01, 0x04, dop), ubxFrame(0x01, 0x11, velEcef),
                                                     epochs}))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    const TrackPoint& p = loaded.point(0);
    EXPECT_EQ(p.timeMs, 0);  // no message of these epochs carries a date
    EXPECT_NEAR(p.latitude, 51.2345678, 1e-12);
    EXPECT_NEAR(p.longitude, -123.456789, 1e-12);
    EXPECT_NEAR(p.altitude, 321.5, 1e-9);
    EXPECT_NEAR(p.groundSpeed, 54.0, 1e-12);
    EXPECT_NEAR(p.course, 180.0, 1e-12);
    EXPECT_NEAR(p.speedAccuracy, 1.44, 1e-12);
    EXPECT_NEAR(p.courseAccuracy, 2.5, 1e-12);
    EXPECT_NEAR(p.hdop, 0.95, 1e-12);  // NAV-DOP's HDOP before the accuracy substitute
    EXPECT_NEAR(p.vdop, 1.8, 1e-12);
    EXPECT_NEAR(p.pdop, 2.1, 1e-12);
    EXPECT_NEAR(p.speed3dEcef, 18.0, 1e-12);
    EXPECT_NEAR(p.speedAccuracyEcef, 1.8, 1e-12);
    // Second epoch: latitude of 2 units of 1e-7 degrees; the altitude is the fixed value posLlh
    // writes.
    EXPECT_NEAR(loaded.point(1).latitude, 2e-7, 1e-15);
    EXPECT_NEAR(loaded.point(1).altitude, 321.5, 1e-9);
    EXPECT_EQ(p.fixScore, 0);  // nothing said the fix was valid
}

TEST(UbxReader, ValidUtcTimeDatesTheEpochAndAnInvalidOneIsIgnored) {
    TempDir dir;
    // The valid UTC frame dates epoch 1000. The invalid frame of epoch 2000 has another year and
    // second, and point 1 still gets point 0's time, so its fields went unused.
    const LoadedSession loaded(
        {write(dir, concat({timeUtc(1000, true, 2020, 5), posLlh(1000, 1, 1), timeUtc(2000, false, 2021, 9),
                            posLlh(2000, 2, 2), posLlh(3000, 3, 3), posLlh(4000, 4, 4)}))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    // The valid frame's fields plus its 500 ms of nanoseconds.
    const std::int64_t expected = utcSeconds(2020, 1, 2, 3, 4, 5) * 1000 + 500;
    EXPECT_EQ(loaded.point(0).timeMs, expected);
    EXPECT_EQ(loaded.point(1).timeMs, expected);
}

TEST(UbxReader, FrameWithAWrongChecksumIsReportedAndStillUsed) {
    TempDir dir;
    ByteVector damaged = pvtFrame(pvtAt(1000, 30));
    // Corrupts the frame's final byte so its checksum no longer matches.
    damaged.back() ^= 0xFF;
    const LoadedSession loaded(
        {write(dir, concat({damaged, pvtFrame(pvtAt(2000, 31)), pvtFrame(pvtAt(3000, 32))}))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 1u);
    EXPECT_NEAR(loaded.point(0).latitude, 47.0, 1e-12);
    // The report gives the frame's class and id in hex and the point number counted from 1; the
    // point still carries the damaged frame's latitude.
    EXPECT_EQ(loaded.ui.messages, std::vector<std::string>{"checksum error (ID 0107, point 1)!"});
}

TEST(UbxReader, MessageOfTheWrongLengthClosesThePendingEpochAndIsReportedTwice) {
    TempDir dir;
    // A velocity frame whose payload is 30 bytes instead of the 36 that velNed writes.
    const ByteVector shortVelNed = ubxFrame(0x01, 0x12, ubxPayload(30, 1000));
    const LoadedSession loaded({write(
        dir, concat({pvtFrame(pvtAt(1000, 30)), shortVelNed, pvtFrame(pvtAt(2000, 31)), pvtFrame(pvtAt(3000, 32))}))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 1u);
    // The bad length is reported twice and epoch 1000 is closed early; three epochs still leave a
    // single point.
    EXPECT_EQ(loaded.ui.messages, (std::vector<std::string>{kCannotRead, kCannotRead}));
}

// A satellite message of 14 channels; channel 5 has no signal, the first five others are used.
ByteVector satelliteMessage(bool navSat, std::uint32_t tow) {
    const std::size_t n = 14;
    // Eight header bytes, then a 12-byte block per channel; the channel count sits at offset 5 in
    // one layout and at offset 4 in the other.
    ByteBuilder p = ubxPayload(8 + 12 * n, tow);
    p.put(navSat ? 5 : 4, static_cast<std::uint8_t>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t b = 8 + 12 * k;
        const auto id = static_cast<std::uint8_t>(k + 1);
        // Channel 5 gets SNR 0 and the others 30 + k; only channel 0 has a negative elevation, -5,
        // and the azimuth is 100 * k.
        const std::uint8_t snr = k == 5 ? 0 : static_cast<std::uint8_t>(30 + k);
        const auto elevation = static_cast<std::int8_t>(k == 0 ? -5 : 10 + k);
        const auto azimuth = static_cast<std::int16_t>(100 * k);
        const bool used = k < 5;
        // Both layouts keep the satellite id at byte 1 of each block, but place the used flag,
        // SNR, elevation and azimuth at different offsets.
        p.put(b + 1, id);
        if (navSat) {
            p.put(b + 2, snr).put(b + 3, elevation).put(b + 4, azimuth);
            p.put<std::uint8_t>(b + 8, used ? 0x08 : 0x00);
        } else {
            p.put<std::uint8_t>(b + 2, used ? 0x01 : 0x00);
            p.put(b + 4, snr).put(b + 5, elevation).put(b + 6, azimuth);
        }
    }
    // The two layouts also use different message ids.
    return ubxFrame(0x01, navSat ? 0x35 : 0x30, p);
}

TEST(UbxReader, SatelliteMessagesFillInViewAndUsedLists) {
    // The same checks run for both layouts.
    for (const bool navSat : {false, true}) {
        TempDir dir;
        const LoadedSession loaded({write(dir, concat({satelliteMessage(navSat, 1000), pvtFrame(pvtAt(1000, 30)),
                                                         pvtFrame(pvtAt(2000, 31)), pvtFrame(pvtAt(3000, 32))}))});
        ASSERT_TRUE(loaded.ok) << navSat;
        ASSERT_EQ(loaded.session.pointCount(), 1u);
        const TrackPoint& p = loaded.point(0);
        // 14 channels less the one without signal give 13 in view; channels 0 to 4 give 5 used.
        EXPECT_EQ(p.satsInView, 13) << navSat;
        EXPECT_EQ(p.satsUsed, 5) << navSat;
        const SatelliteSlots& s = loaded.satellites(0);
        EXPECT_EQ(s.viewPrn[0], 1);
        EXPECT_EQ(s.viewElevation[0], -5);
        EXPECT_EQ(s.viewPrn[5], 7);  // channel 5 had no signal
        EXPECT_EQ(s.viewSnr[5], 36);
        // Slot 5 holds channel 6 (id 7, SNR 36, azimuth 600), because the silent channel leaves no
        // gap in the list.
        EXPECT_EQ(s.viewAzimuth[5], 600);
        EXPECT_EQ(s.viewPrn[12], 14);
        EXPECT_EQ(s.usedPrn[4], 5);
        // The used list stops after five entries, leaving 0 in the next slot.
        EXPECT_EQ(s.usedPrn[5], 0);
        EXPECT_EQ(p.fixScore, 43);
        EXPECT_EQ(loaded.session.fileFlags[0].gsvMask, 0x0Fu);
    }
}

TEST(UbxReader, ResynchronisesOnTheNextSyncPair) {
    TempDir dir;
    // A text NMEA sentence put before and between frames; the binary reader must skip it without
    // producing a message.
    const std::string nmea = "$GPGGA,102030.00,4700.000,N,00830.000,E,1,09,1.0,450.5,M,47.0,M,,*5C\r\n";
    // A lone 0xB5 just before a frame hides that frame: the byte after 0xB5 is not looked at again.
    const ByteVector hidden = concat({ByteVector{0xB5}, pvtFrame(pvtAt(1500, 40))});
    // Epochs 1000, 2000, 3000 and 4000 are read and 1500 stays hidden, so two points remain, for
    // 1000 and 2000; the stray 'x', 0xB5, 'y' bytes are skipped too.
    const LoadedSession loaded({write(
        dir, concat({ByteVector(nmea.begin(), nmea.end()), pvtFrame(pvtAt(1000, 30)), ByteVector{'x', 0xB5, 'y'},
                     hidden, ByteVector{'\r', '\n'}, pvtFrame(pvtAt(2000, 31)), ByteVector(nmea.begin(), nmea.end()),
                     pvtFrame(pvtAt(3000, 32)), pvtFrame(pvtAt(4000, 33))}))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    const std::int64_t base = utcSeconds(2023, 7, 14, 10, 20, 30) * 1000 + 250;
    EXPECT_EQ(loaded.point(0).timeMs, base);
    EXPECT_EQ(loaded.point(1).timeMs, base + 1000);
    EXPECT_TRUE(loaded.ui.messages.empty());
}

TEST(UbxReader, OverlongFrameIsSkippedWholeAndNoted) {
    TempDir dir;
    // A 2000-byte payload with a complete PVT frame copied in at offset 100; skipping the outer
    // frame whole means the inner frame never becomes a point.
    ByteVector big(2000, 0);
    const ByteVector inside = pvtFrame(pvtAt(1500, 40));
    std::copy(inside.begin(), inside.end(), big.begin() + 100);
    const ByteVector frame = ubxFrame(0x02, 0x15, big);
    const LoadedSession loaded(
        {write(dir, concat({pvtFrame(pvtAt(1000, 30)), frame, pvtFrame(pvtAt(2000, 31)), pvtFrame(pvtAt(3000, 32))}))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 1u);
    // The note goes into the track info text, not the message list.
    EXPECT_EQ(loaded.session.trackInfos[0].text, "cannot read pay-load (2000 bytes)\nfrom binary file (ID 0215, point 1)!");
    EXPECT_TRUE(loaded.ui.messages.empty());
}

TEST(UbxReader, LogsThatGiveNoPoint) {
    TempDir dir;
    // Each case holds at most one epoch, and that epoch is lost as the final ones always are, so
    // no point is left and both messages appear.
    const ByteVector epoch = pvtFrame(pvtAt(1000, 30));
    const struct {
        const char* name;
        ByteVector bytes;
    } cases[] = {
        {"empty", {}},
        {"one epoch", epoch},
        {"cut frame", ByteVector(epoch.begin(), epoch.begin() + 40)},
        {"text only", ByteVector(50, 'A')},
    };
    for (const auto& c : cases) {
        const LoadedSession loaded({write(dir, c.bytes)});
        EXPECT_FALSE(loaded.ok) << c.name;
        EXPECT_EQ(loaded.ui.messages, (std::vector<std::string>{kCannotRead, "no trackpoints found !"})) << c.name;
    }
}

// WGS 84 geodetic to earth-centred coordinates, the textbook way.
void toEcef(double latDeg, double lonDeg, double h, double& x, double& y, double& z) {
    // WGS 84 semi-major axis in metres and first eccentricity squared.
    const double a = 6378137.0;
    const double e2 = 6.69437999014e-3;
    const double lat = latDeg * M_PI / 180.0;
    const double lon = lonDeg * M_PI / 180.0;
    // Prime vertical radius of curvature at this latitude.
    const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
    x = (n + h) * std::cos(lat) * std::cos(lon);
    y = (n + h) * std::cos(lat) * std::sin(lon);
    z = (n * (1.0 - e2) + h) * std::sin(lat);
}

TEST(UbxReader, NavSolPositionIsConvertedFromEarthCentredCoordinates) {
    const struct {
        double lat, lon, h;
    } places[] = {{47.5, 8.25, 500.0}, {-33.9, 151.2, 10.0}, {64.1, -21.9, 50.0}, {0.5, -179.5, 0.0}};
    for (const auto& place : places) {
        double x = 0, y = 0, z = 0;
        toEcef(place.lat, place.lon, place.h, x, y, z);
        auto solution = [&](std::uint32_t tow) {
            // Solution payload: ECEF position in cm at 12, 16 and 20, velocity (3, 0, -4) m/s in
            // cm/s at 28 to 36, 35 cm/s speed accuracy at 40, PDOP 180 at 44 and 7 satellites at
            // 47; byte 10 is set to 3.
            ByteBuilder p = ubxPayload(52, tow);
            p.put<std::uint8_t>(10, 3);
            p.put(12, static_cast<std::int32_t>(std::lround(x * 100)));
            p.put(16, static_cast<std::int32_t>(std::lround(y * 100)));
            p.put(20, static_cast<std::int32_t>(std::lround(z * 100)));
            p.put<std::int32_t>(28, 300).put<std::int32_t>(32, 0).put<std::int32_t>(36, -400);
            p.put<std::uint32_t>(40, 35).put<std::uint16_t>(44, 180).put<std::uint8_t>(47, 7);
            return ubxFrame(0x01, 0x06, p);
        };
        TempDir dir;
        // Three solutions, of which one becomes a point.
        const LoadedSession loaded({write(dir, concat({solution(1000), solution(2000), solution(3000)}))});
        ASSERT_TRUE(loaded.ok);
        const TrackPoint& p = loaded.point(0);
        EXPECT_NEAR(p.latitude, place.lat, 1e-7);
        EXPECT_NEAR(p.longitude, place.lon, 1e-7);
        // Centimetre rounding of the coordinates is why the height is only checked to 0.01 m.
        EXPECT_NEAR(p.altitude, place.h, 0.01);
        EXPECT_NEAR(p.ecefX, std::lround(x * 100) * 0.01, 1e-9);
        // The speed of (3, 0, -4) m/s is 5 m/s = 18 km/h, and 0.35 m/s accuracy is 1.26 km/h.
        EXPECT_NEAR(p.speed3dSolution, 18.0, 1e-12);
        EXPECT_NEAR(p.speedAccuracy3d, 1.26, 1e-12);
        EXPECT_NEAR(p.pdop, 1.8, 1e-12);
        // HDOP equals the PDOP value of 1.8 here.
        EXPECT_NEAR(p.hdop, 1.8, 1e-12);
        EXPECT_EQ(p.satsUsed, 7);
        EXPECT_EQ(p.fixScore, 43);
    }
}

TEST(UbxReader, LogBatchCarriesTheSolutionFourBytesFurtherOn) {
    TempDir dir;
    // Batch frames hold the same PVT fields as pvtFrame, moved four bytes on by pvtPayload's
    // second argument.
    auto batch = [](std::uint32_t tow, int second) {
        PvtFields f = pvtAt(tow, second);
        f.length = 100;
        return ubxFrame(0x21, 0x11, testing::pvtPayload(f, 4));
    };
    const LoadedSession loaded({write(dir, concat({batch(1000, 30), batch(2000, 31), batch(3000, 32)}))});
    ASSERT_TRUE(loaded.ok);
    // Three batch frames give one point with the time, speed and latitude a plain PVT frame
    // yields.
    ASSERT_EQ(loaded.session.pointCount(), 1u);
    EXPECT_EQ(loaded.point(0).timeMs, utcSeconds(2023, 7, 14, 10, 20, 30) * 1000 + 250);
    EXPECT_NEAR(loaded.point(0).groundSpeed, 45.0, 1e-12);
    EXPECT_NEAR(loaded.point(0).latitude, 47.0, 1e-12);
}

TEST(UbxReader, LargeLogSizesThePointArrayFromItsSolutionCount) {
    TempDir dir;
    // Just over 100000 epochs at ten per second.
    const std::size_t epochs = 100005;
    ByteVector log;
    log.reserve(epochs * 100);
    for (std::size_t k = 0; k < epochs; ++k) {
        PvtFields f;
        // The time of week advances 100 ms per epoch and the UTC fields follow it; for example, k
        // = 612 gives 00:01:01.200.
        f.timeOfWeek = static_cast<std::uint32_t>(k * 100);
        f.nanoseconds = static_cast<std::int32_t>(k % 10 * 100000000);
        f.second = static_cast<int>(k / 10 % 60);
        f.minute = static_cast<int>(k / 600 % 60);
        f.hour = static_cast<int>(k / 36000);
        const ByteVector frame = pvtFrame(f);
        log.insert(log.end(), frame.begin(), frame.end());
    }
    const LoadedSession loaded({write(dir, log)});
    ASSERT_TRUE(loaded.ok);
    // The last two epochs are lost, and the capacity is one more than the number of solutions in
    // the file.
    EXPECT_EQ(loaded.session.pointCount(), epochs - 2);
    EXPECT_EQ(loaded.session.points.capacity(), epochs + 1);
}

}  // namespace
}  // namespace velarun
