/*
 * Tests the line readers for .rnx and .pos files through LoadedSession. It checks how each line's
 * values become a point's time, position, dilutions and fix score, which lines are skipped, which
 * flags the file gets, and how absurd times are kept in range.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "support/ScopedTimeZone.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

TEST(RnxReader, DecimalCommasReadLikePointsAndTimesCountFromTheLocalBaseDate) {
    // UTC+3 all year: 2009-03-03 00:00 local is 2009-03-02 21:00 UTC.
    ScopedTimeZone zone("XYZ-3");
    const std::int64_t baseMs = utcSeconds(2009, 3, 2, 21, 0, 0) * 1000;
    TempDir dir;
    const std::string withPoints = dir.write("p.rnx",
                                             "3.0006 8 47.5 8.25 410.0 1.9 1.1 1.6\n"
                                             "4 7 47.6 8.26 411 2 1.2 1.7\n");
    const std::string withCommas = dir.write("c.rnx",
                                             "3,0006 8 47,5 8,25 410,0 1,9 1,1 1,6\n"
                                             "1 8 47.5 8.25\n"  // too few values
                                             "4 7 47,6 8,26 411 2 1,2 1,7\n");
    // Both files must read the same way. 3.0006 s is 3000.6 ms, read as baseMs + 3001, and in each
    // file the line with only four values is skipped.
    for (const std::string& path : {withPoints, withCommas}) {
        LoadedSession loaded({path});
        ASSERT_TRUE(loaded.ok) << path;
        ASSERT_EQ(loaded.session.pointCount(), 2u) << path;
        const TrackPoint& p = loaded.point(0);
        EXPECT_EQ(p.timeMs, baseMs + 3001);
        EXPECT_EQ(loaded.point(1).timeMs, baseMs + 4000);
        EXPECT_DOUBLE_EQ(p.latitude, 47.5);
        EXPECT_DOUBLE_EQ(p.longitude, 8.25);
        EXPECT_DOUBLE_EQ(p.altitude, 410.0);
        EXPECT_DOUBLE_EQ(p.pdop, 1.9);
        EXPECT_DOUBLE_EQ(p.hdop, 1.1);
        EXPECT_DOUBLE_EQ(p.vdop, 1.6);
        EXPECT_EQ(p.satsUsed, 8);
        EXPECT_EQ(p.fixScore, 30);
        EXPECT_EQ(p.groundSpeed, 0.0);
        // The rnx file has HDOP and a fix status, but no GGA mask bits and no device speed.
        const FileDataFlags& flags = loaded.session.fileFlags[0];
        EXPECT_EQ(flags.ggaMask, 0u);
        EXPECT_TRUE(flags.hasHdop);
        EXPECT_TRUE(flags.hasFixStatus);
        EXPECT_FALSE(flags.hasDeviceSpeed);
        EXPECT_EQ(loaded.session.format, SourceFormat::Rnx);
    }
}

TEST(RnxReader, LongPauseSplitsOnlyWhenAsked) {
    TempDir dir;
    const std::string path = dir.write("pause.rnx",
                                       "0 8 47 8 400 1 1 1\n1 8 47 8 400 1 1 1\n2 8 47 8 400 1 1 1\n"
                                       "10800 8 47 8 400 1 1 1\n10801 8 47 8 400 1 1 1\n");
    // The third and fourth lines are 10798 s apart. A third argument of 2 splits the track there,
    // while 0 keeps a single segment.
    EXPECT_EQ(LoadedSession({path}, 0, 2).segmentCounts(), (std::vector<int>{3, 2}));
    EXPECT_EQ(LoadedSession({path}, 0, 0).segmentCounts(), (std::vector<int>{5}));
}

TEST(PosReader, SolutionQualityDecidesValidityAndScore) {
    TempDir dir;
    const std::string text =
        "% (lat/lon/height=WGS84/ellipsoidal,Q=1:fix,2:float,4:dgps,5:single)\n"
        "2024/06/01 10:00:00.250   53.500000000   -3.000000000    12.5000   4   9   0.1\n"
        "2024/06/01 10:00:01.000   53.500100000   -3.000100000    12.6000   1   7\n"
        "2024/06/01 10:00:02.000   53.500200000   -3.000200000    12.7000   0   3\n"
        "2024/06/01 10:00:03.000   53.500300000\n";  // too few values
    // The quality column maps 4 to score 50, 1 to 40 and 0 to 0. A point without a solution is
    // still loaded, and the line with four values is dropped. The fraction .250 in the clock time
    // becomes +250 ms.
    LoadedSession loaded({dir.write("rtk.pos", text)}, 3);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 3u);  // no device speed: the minimum read speed does not apply
    const std::int64_t start = utcSeconds(2024, 6, 1, 10, 0, 0) * 1000;
    EXPECT_EQ(loaded.point(0).timeMs, start + 250);
    EXPECT_EQ(loaded.point(2).timeMs, start + 2000);
    EXPECT_EQ(loaded.point(0).fixScore, 50);  // differential: quality 2
    EXPECT_EQ(loaded.point(1).fixScore, 40);
    EXPECT_EQ(loaded.point(2).fixScore, 0);  // no solution
    EXPECT_DOUBLE_EQ(loaded.point(1).latitude, 53.5001);
    EXPECT_DOUBLE_EQ(loaded.point(1).longitude, -3.0001);
    EXPECT_DOUBLE_EQ(loaded.point(1).altitude, 12.6);
    EXPECT_EQ(loaded.point(1).satsUsed, 7);
    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x5Fu);
    EXPECT_TRUE(flags.hasFixStatus);
    EXPECT_FALSE(flags.hasDeviceSpeed);
    EXPECT_FALSE(flags.hasHdop);
}

TEST(PosReader, AbsurdClockTimesAreKeptInRange) {
    TempDir dir;
    const std::string text =
        "2024/06/01 10:00:-1e300 53.5 -3.0 12.5 1 9\n"
        "2024/06/-2000000000 10:00:1e300 53.5 -3.0 12.5 1 9\n";
    // In each line the huge seconds outweigh the huge negative day. The time is clamped to the
    // side the seconds push it, -kTimeLimitMs or +kTimeLimitMs, instead of overflowing.
    LoadedSession loaded({dir.write("absurd.pos", text)});
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    EXPECT_EQ(loaded.point(0).timeMs, -kTimeLimitMs);
    EXPECT_EQ(loaded.point(1).timeMs, kTimeLimitMs);
}
