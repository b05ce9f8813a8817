#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "velarun/BinaryLogBuilder.h"
#include "velarun/model/UtcTime.h"

namespace velarun {
namespace {

using testing::ByteVector;
using testing::LoadedSession;
using testing::TempDir;

ByteVector ubzRecord(int second, std::uint8_t satellites = 8) {
    ByteVector r(40, 0);
    putU16le(r, 0, 2021);
    r[2] = 3;
    r[3] = 4;
    r[4] = 5;
    r[5] = 6;
    r[6] = static_cast<std::uint8_t>(second);
    r[7] = 125;  // 0.5 s
    r[8] = 3;
    r[9] = satellites;
    putI32le(r, 10, -1234567);
    putI32le(r, 14, 432109876);
    putI32le(r, 18, -2500);
    putI32le(r, 26, 5000);
    putI32le(r, 30, 27000000);
    putU32le(r, 34, 250);
    putU16le(r, 38, 135);
    return r;
}

TEST(UbzReader, EachRecordIsAFix) {
    TempDir dir;
    const LoadedSession loaded(
        {dir.write("log.ubz", testing::asText(testing::concat({ubzRecord(7), ubzRecord(8, 3)})))});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    const TrackPoint& p = loaded.point(0);
    EXPECT_EQ(p.timeMs, utcSeconds(2021, 3, 4, 5, 6, 7) * 1000 + 500);
    EXPECT_NEAR(p.longitude, -0.1234567, 1e-12);
    EXPECT_NEAR(p.latitude, 43.2109876, 1e-12);
    EXPECT_NEAR(p.altitude, -2.5, 1e-12);
    EXPECT_NEAR(p.groundSpeed, 18.0, 1e-12);
    EXPECT_NEAR(p.course, 270.0, 1e-12);
    EXPECT_NEAR(p.speedAccuracy, 0.9, 1e-12);
    EXPECT_NEAR(p.hdop, 1.35, 1e-12);
    EXPECT_NEAR(p.pdop, 1.35, 1e-12);
    EXPECT_EQ(p.satsUsed, 8);
    EXPECT_EQ(p.fixScore, 43);
    EXPECT_EQ(loaded.point(1).fixScore, 0);  // three satellites: not a valid fix
    EXPECT_TRUE(loaded.session.uBloxSource);
    EXPECT_TRUE(loaded.session.hasSpeedAccuracy);
    EXPECT_EQ(loaded.session.fileFlags[0].ggaMask, 0x58u);
    EXPECT_EQ(loaded.session.fileFlags[0].gsaMask, 0x13u);
}

TEST(UbzReader, FileSizeSetsThePointCapacityAndATruncatedRecordIsIgnored) {
    TempDir dir;
    ByteVector log;
    for (int k = 0; k < 100; ++k) log = testing::concat({log, ubzRecord(k % 60)});
    log.resize(log.size() + 39, 0x11);
    const LoadedSession loaded({dir.write("log.ubz", testing::asText(log))});
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.session.pointCount(), 100u);
    // 4039 bytes: room for 100 points, grown by the usual step once the hundredth arrived.
    EXPECT_EQ(loaded.session.points.capacity(), 100u + 100000u);
}

}  // namespace
}  // namespace velarun
