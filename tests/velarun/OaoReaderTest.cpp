/*
 * Checks the OAO binary reader through the whole loading path. Each test builds a file from
 * fixture records, writes it to a temporary directory, loads it and compares the resulting points,
 * satellite slots, file flags and messages. The satellite record and the raw integer position
 * fields are traced through their unit conversions. A file with an incomplete header must fail
 * with both load messages, and extreme timestamps must come back clamped to the loader's time
 * limit.
 */
#include <gtest/gtest.h>

#include "support/BinaryFormatFixtures.h"
#include "support/LoadHelpers.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// Base time in milliseconds; the three positions below lie 100 ms apart from it.
constexpr std::int64_t kStart = 1640864825300;

}  // namespace

TEST(OaoReader, RecordsOfOneTimeFormOneFix) {
    OaoPosition first;
    first.timeMs = kStart;
    first.latitude = 517086774;
    first.longitude = 40862067;
    first.altitudeMm = 9297;
    first.speedMmPerS = 5000;
    first.heading = 18888349;
    first.speedAccuracyMmPerS = 201;
    first.headingAccuracy = 4269797;
    first.positionAccuracy = 180;
    // Same position as the first, but with only three satellites and fix type 2, so it must lose
    // its fix score.
    OaoPosition weak = first;
    weak.timeMs = kStart + 100;
    weak.satellites = 3;
    weak.fixType = 2;
    // Differs from the first only in time and in position accuracy, which must reach the point as
    // hdop 0.95.
    OaoPosition last = first;
    last.timeMs = kStart + 200;
    last.positionAccuracy = 95;

    // Order in the file: header, a satellite record stamped with the first position's time, the
    // first position, an extra 52-byte record, the weak and last positions, then ten stray bytes.
    // None of the extras may add a point or a message.
    const std::string file = oaoHeader() +
                             oaoSatelliteRecord(kStart, {{5, 0x40 | 38, 45, -120},
                                                         {7, 0x40 | 30, 20, 300},
                                                         {9, 0x40 | 0, 10, 10},  // used, but no signal
                                                         {11, 30, 10, 10},       // not used
                                                         {13, 0x40 | 25, 5, 90},
                                                         {15, 0x40 | 41, 80, 0}}) +
                             oaoPositionRecord(first) + ByteBuilder(52).put<std::uint16_t>(0, 0x0A01).bytes() +
                             oaoPositionRecord(weak, 0x0AD4) + oaoPositionRecord(last) + std::string(10, '\x55');
    TempDir dir;
    LoadedSession loaded({dir.write("log.oao", file)});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    // The satellite record joins the first position of its time; the last fix ends the file.
    ASSERT_EQ(loaded.session.pointCount(), 3u);

    const TrackPoint& p = loaded.point(0);
    EXPECT_EQ(p.timeMs, kStart);
    EXPECT_DOUBLE_EQ(p.latitude, 517086774 * 1e-7);
    EXPECT_DOUBLE_EQ(p.longitude, 40862067 * 1e-7);
    EXPECT_DOUBLE_EQ(p.altitude, 9.297);
    // 5000 mm/s is 5 m/s, and times 3.6 that gives 18 km/h.
    EXPECT_DOUBLE_EQ(p.groundSpeed, 18.0);
    // The heading field is scaled by 1e-5 degrees, so 18888349 becomes 188.88349.
    EXPECT_DOUBLE_EQ(p.course, 188.88349);
    EXPECT_DOUBLE_EQ(p.speedAccuracy, 201 * 0.0036);
    EXPECT_DOUBLE_EQ(p.courseAccuracy, 42.69797);
    // Position accuracy is in hundredths: 180 gives 1.8, which is used for both pdop and hdop.
    EXPECT_DOUBLE_EQ(p.pdop, 1.8);
    EXPECT_DOUBLE_EQ(p.hdop, 1.8);
    EXPECT_EQ(p.fixScore, 43);  // 3-D fix, automatic 3-D mode
    ASSERT_NE(p.satelliteRef, 0u);
    const SatelliteSlots& satellites = loaded.session.satellites.at(p.satelliteRef);
    // Of the six satellites, PRN 9 (used but SNR 0) and PRN 11 (flag 0x40 clear) are dropped, so
    // both lists hold the other four in record order.
    EXPECT_EQ(p.satsUsed, 4);
    EXPECT_EQ(p.satsInView, 4);
    const std::int16_t prns[] = {5, 7, 13, 15};
    const std::int16_t snrs[] = {38, 30, 25, 41};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(satellites.usedPrn[k], prns[k]);
        EXPECT_EQ(satellites.viewPrn[k], prns[k]);
        EXPECT_EQ(satellites.viewSnr[k], snrs[k]);
    }
    EXPECT_EQ(satellites.usedPrn[4], 0);
    // Each satellite tuple is PRN, flags with SNR, elevation, azimuth: slot 3 holds PRN 15's
    // elevation 80 and slot 0 holds PRN 5's azimuth -120.
    EXPECT_EQ(satellites.viewElevation[3], 80);
    EXPECT_EQ(satellites.viewAzimuth[0], -120);

    EXPECT_EQ(loaded.point(1).timeMs, kStart + 100);
    EXPECT_EQ(loaded.point(1).fixScore, 0);  // three satellites are no valid fix
    EXPECT_EQ(loaded.point(2).timeMs, kStart + 200);
    EXPECT_DOUBLE_EQ(loaded.point(2).hdop, 0.95);
    EXPECT_EQ(loaded.point(2).fixScore, 43);

    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x58u);
    EXPECT_EQ(flags.gsaMask, 0x17u);
    EXPECT_EQ(flags.gsvMask, 0x0Fu);
    EXPECT_TRUE(flags.hasDeviceSpeed);
    EXPECT_TRUE(loaded.session.hasSpeedAccuracy);
}

TEST(OaoReader, FileWithoutCompleteHeader) {
    TempDir dir;
    // One input is only filler bytes, the other two fixed bytes followed by 100 zeros; both must
    // give the same two messages and no session.
    for (const std::string& file : {std::string(600, '\xD0'), std::string("\xD0\x0A") + std::string(100, '\0')}) {
        LoadedSession loaded({dir.write("bad.oao", file)});
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.ui.messages,
                  (std::vector<std::string>{"cannot read from binary file!", "no trackpoints found !"}));
    }
}

TEST(OaoReader, TimesOutsideAnyLoggersLifeAreKeptInRange) {
    // Such times must not overflow when the loader takes differences of point times.
    OaoPosition p;
    // INT64_MIN and INT64_MAX are clamped to minus and plus kTimeLimitMs rather than dropped, so
    // both points remain.
    p.timeMs = INT64_MIN;
    std::string file = oaoHeader() + oaoPositionRecord(p);
    p.timeMs = INT64_MAX;
    file += oaoPositionRecord(p);
    TempDir dir;
    LoadedSession loaded({dir.write("absurd.oao", file)});
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    EXPECT_EQ(loaded.point(0).timeMs, -kTimeLimitMs);
    EXPECT_EQ(loaded.point(1).timeMs, kTimeLimitMs);
}
