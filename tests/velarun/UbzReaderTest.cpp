/*
 * Loads fixed-size 40-byte records through LoadedSession and checks that each record becomes one
 * fix with the expected fields, flags and point-array capacity.
 */
#include <gtest/gtest.h>

#include "support/ByteBuilder.h"
#include "support/LoadHelpers.h"
#include "velarun/model/UtcTime.h"

namespace velarun {
namespace {

using testing::ByteBuilder;
using testing::ByteVector;
using testing::LoadedSession;
using testing::TempDir;

// One 40-byte record. It holds date and time, a 0.5 s fraction at byte 7 and the satellite count
// at 9. It then holds longitude and latitude in 1e-7 degrees, altitude -2500 (-2.5 m), speed 5000
// (18 km/h), course 27000000 (270 degrees), speed accuracy 250 (0.9 km/h) and DOP 135 (1.35).
ByteVector ubzRecord(int second, std::uint8_t satellites = 8) {
    ByteBuilder r(40);
    r.put<std::uint16_t>(0, 2021).put<std::uint8_t>(2, 3).put<std::uint8_t>(3, 4).put<std::uint8_t>(4, 5);
    r.put<std::uint8_t>(5, 6).put(6, static_cast<std::uint8_t>(second));
    r.put<std::uint8_t>(7, 125);  // 0.5 s
    r.put<std::uint8_t>(8, 3).put(9, satellites).put<std::int32_t>(10, -1234567).put<std::int32_t>(14, 432109876);
    r.put<std::int32_t>(18, -2500).put<std::int32_t>(26, 5000).put<std::int32_t>(30, 27000000);
    r.put<std::uint32_t>(34, 250).put<std::uint16_t>(38, 135);
    return r.vector();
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
    // 39 trailing bytes, one short of a full record, which the reader must skip.
    log.resize(log.size() + 39, 0x11);
    const LoadedSession loaded({dir.write("log.ubz", testing::asText(log))});
    ASSERT_TRUE(loaded.ok);
    // 4039 bytes hold 100 whole records, hence 100 points.
    EXPECT_EQ(loaded.session.pointCount(), 100u);
    // 4039 bytes: room for 100 points, grown by the usual step once the hundredth arrived.
    EXPECT_EQ(loaded.session.points.capacity(), 100u + 100000u);
}

}  // namespace
}  // namespace velarun
