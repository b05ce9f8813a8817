/*
 * Tests the speed pass of CCruncher. ComputePosXYZSpeed walks the session's segments and gives
 * each used point a speed, a step time, a step distance and status bits, then fills
 * session.results.extent with the analysed period and the totals. Every session is built by
 * SessionBuilder from steady runs of steps that start at kStart. useDopplerSpeeds chooses between
 * the device's own speeds and speeds worked out from positions. As the expectations read the
 * status, 1 marks a processed point, 2 comes with every rejection these tests provoke, and 4 marks
 * a step off the nominal interval.
 */
#include <gtest/gtest.h>

#include "support/SessionBuilder.h"
#include "velarun/analysis/CCruncher.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;
using testing::TrackStep;

// A whole number of seconds, so kStart / 1000 is exact when TimeLimits turns it into second-based
// limits.
constexpr std::int64_t kStart = 1700000000000;  // 2023-11-14 22:13:20 UTC

// Uses a fresh cruncher each call, and the pass returns false when there are too few points; some
// tests call it twice on one session to see how the statuses change.
bool computeSpeeds(Session& session, const AppSettings& app = {}) {
    return CCruncher().ComputePosXYZSpeed(session, app);
}

// One file at the given interval with the builder's default flags, and useDopplerSpeeds on so the
// file's device speeds are used. A segment holds one point more than its steps, as TimeLimits
// reads 11 points after 10 steps.
Session deviceSession(const std::vector<TrackStep>& steps, std::int32_t intervalMs = 1000) {
    Session session = SessionBuilder().file(intervalMs).segment(kStart, steps).take();
    session.analysis.useDopplerSpeeds = true;
    return session;
}

// Empty FileDataFlags, so the file claims no device data, and useDopplerSpeeds off, so speeds come
// from consecutive positions.
Session positionalSession(const std::vector<TrackStep>& steps, std::int32_t intervalMs = 1000) {
    Session session = SessionBuilder().file(intervalMs, FileDataFlags{}).segment(kStart, steps).take();
    session.analysis.useDopplerSpeeds = false;
    return session;
}

// Point 0 only opens the segment and point 1 gets the start mark. From point 2 on, a 1 s step at
// 36 km/h gives 36 / 3.6 = 10 m.
TEST(SpeedPass, DeviceSpeedsMarkTheSegmentStart) {
    Session session = deviceSession(steady(5, 1000, 36));
    ASSERT_TRUE(computeSpeeds(session));
    const auto& p = session.points;
    EXPECT_EQ(p[0].status, 0u);  // never processed
    EXPECT_EQ(p[1].status, 7u);  // irregular start, no acceleration yet
    EXPECT_EQ(p[2].status, 1u);
    EXPECT_EQ(p[2].speed, 36.0);
    EXPECT_EQ(p[2].stepSeconds, 1.0);
    EXPECT_EQ(p[2].stepDistance, 10.0);
    EXPECT_NE(p[2].ecefX, 0.0);
}

// A positional speed needs an earlier position, so point 1 only stores one. Point 2 carries the
// first speed, with no acceleration check because there is no speed before it.
TEST(SpeedPass, PositionalSpeedsAppearOnTheThirdPoint) {
    Session session = positionalSession(steady(5, 1000, 36));
    ASSERT_TRUE(computeSpeeds(session));
    const auto& p = session.points;
    EXPECT_EQ(p[1].status, 1u);  // only remembers its position
    EXPECT_EQ(p[1].speed, 0.0);
    EXPECT_EQ(p[2].status, 3u);  // no acceleration for the first speed
    EXPECT_NEAR(p[2].speed, 36.0, 1e-3);
    EXPECT_EQ(p[3].status, 1u);
    EXPECT_NEAR(p[3].speed, 36.0, 1e-3);
    EXPECT_NEAR(p[3].stepDistance, 10.0, 1e-3);
}

// With a 100 ms interval the tolerance is 10 ms. The steps of 115 and 89 ms are 15 and 11 ms off,
// while 109 and 91 ms are only 9 off. The four odd steps are points 4 to 7, after three steady
// ones.
TEST(SpeedPass, StepsMoreThanTenMillisecondsOffTheIntervalAreIrregular) {
    Session session =
        deviceSession(steady(3, 100, 36) + std::vector<TrackStep>{{115, 36}, {109, 36}, {91, 36}, {89, 36}}, 100);
    ASSERT_TRUE(computeSpeeds(session));
    const auto& p = session.points;
    EXPECT_EQ(p[4].status & 4, 4u);  // 115 ms
    EXPECT_EQ(p[5].status & 4, 0u);  // 109 ms
    EXPECT_EQ(p[6].status & 4, 0u);  // 91 ms
    EXPECT_EQ(p[7].status & 4, 4u);  // 89 ms
    // Device speeds are integrated over the nominal interval, across a gap too.
    EXPECT_DOUBLE_EQ(p[4].stepSeconds, 0.1);
}

TEST(SpeedPass, DeviceSpeedsSpanAGapWithTheNominalInterval) {
    Session session = deviceSession(steady(3, 1000, 36) + steady(1, 5000, 36) + steady(2, 1000, 36));
    ASSERT_TRUE(computeSpeeds(session));
    EXPECT_EQ(session.points[4].stepSeconds, 1.0);
    EXPECT_EQ(session.points[4].stepDistance, 10.0);
    EXPECT_EQ(session.points[4].status, 7u);  // irregular, so its acceleration cannot be judged
    EXPECT_EQ(session.points[5].status, 1u);
}

// The 1400 km/h step at point 4 is clamped to 1000 km/h, and the distance follows the clamped
// speed: 1000 / 3.6 ≈ 277.8 m over 1 s.
TEST(SpeedPass, PositionJumpsAreClampedTo1000Kmh) {
    Session session = positionalSession(steady(3, 1000, 36) + steady(1, 1000, 1400) + steady(2, 1000, 36));
    ASSERT_TRUE(computeSpeeds(session));
    EXPECT_EQ(session.points[4].speed, 1000.0);
    EXPECT_NEAR(session.points[4].stepDistance, 1000.0 / 3.6, 1e-9);
    EXPECT_EQ(session.points[4].status & 2, 2u);
}

TEST(SpeedPass, BrakingMayBeTwiceAsHardAsSpeedingUp) {
    // 20 -> 36 km/h in one second is 4.44 m/s²: over the 4.0 limit. 36 -> 20 km/h is within 8.0.
    Session session = deviceSession(steady(3, 1000, 20) + steady(3, 1000, 36) + steady(3, 1000, 20));
    // The limit is in tenths of m/s², so 40 means 4.0. Point 4 is the first 36 km/h step after the
    // 20 km/h run, and point 7 is the first 20 km/h step after the 36 km/h run.
    session.analysis.maxAccelTenths = 40;
    ASSERT_TRUE(computeSpeeds(session));
    EXPECT_EQ(session.points[4].status, 3u);
    EXPECT_EQ(session.points[7].status, 1u);
}

// 20 × 0.1852 km/h is 2.0 knots. Point 5 is a hair over that limit and is rejected, while point 6
// sits exactly on it and is kept. Point 3 with 4 satellites and point 4 with HDOP 5.5 are rejected
// too. The second run shows that each filter depends on the file's flag for that kind of data.
TEST(SpeedPass, QualityFiltersApplyOnlyToDataTheFileHas) {
    FileDataFlags flags = testing::deviceSpeedFlags();
    flags.ggaMask = gga::satellites | gga::quality;
    flags.hasHdop = true;
    flags.hasSpeedAccuracy = true;
    Session session = SessionBuilder()
                          .file(1000, flags)
                          .segment(kStart, steady(8, 1000, 36))
                          .change(3, [](TrackPoint& p) { p.satsUsed = 4; })
                          .change(4, [](TrackPoint& p) { p.hdop = 5.5; })
                          .change(5, [](TrackPoint& p) { p.speedAccuracy = 20 * 0.1852 + 0.001; })
                          .change(6, [](TrackPoint& p) { p.speedAccuracy = 20 * 0.1852; })
                          .take();
    session.analysis.useDopplerSpeeds = true;
    ASSERT_TRUE(computeSpeeds(session));
    EXPECT_EQ(session.points[3].status & 3, 3u);
    EXPECT_EQ(session.points[4].status & 3, 3u);
    EXPECT_EQ(session.points[5].status & 3, 3u);
    EXPECT_EQ(session.points[6].status, 1u);

    session.fileFlags[0] = testing::deviceSpeedFlags();  // the same values without the kinds of data
    ASSERT_TRUE(computeSpeeds(session));
    for (std::size_t i = 3; i <= 6; ++i) EXPECT_EQ(session.points[i].status, 1u) << i;
}

TEST(SpeedPass, SeveralFilesGetLimitsFromTheirOwnRates) {
    // 5 Hz: 4.0 knots and 7.5 m/s²; 1 Hz: 2.0 knots and 4.0 m/s². The document's limits are not used.
    FileDataFlags flags = testing::deviceSpeedFlags();
    flags.hasSpeedAccuracy = true;
    const auto withError = [](TrackPoint& p) { p.speedAccuracy = 3.0 * 1.852; };
    // 4.32 km/h more in 0.2 s is 6 m/s²; 18 km/h more in 1 s is 5 m/s².
    Session session = SessionBuilder()
                          .file(200, flags)
                          .segment(kStart, steady(4, 200, 36) + steady(1, 200, 36 + 4.32) + steady(2, 200, 40.32))
                          .change(2, withError)
                          .file(1000, flags)
                          .segment(kStart, steady(4, 1000, 36) + steady(1, 1000, 36 + 18) + steady(2, 1000, 54))
                          .change(9, withError)
                          .take();
    // The first segment holds points 0 to 7, so the second starts at 8. Its change(9) is its first
    // step, and point 13 is its fifth step, the first one at 54 km/h.
    session.analysis.useDopplerSpeeds = true;
    // These would be 5.0 knots and 40 m/s². Both are looser than either file's own limits, so the
    // rejections at points 9 and 13 can only come from the per-file limits.
    session.analysis.maxSpeedErrorTenths = 50;
    session.analysis.maxAccelTenths = 400;
    ASSERT_TRUE(computeSpeeds(session));
    EXPECT_EQ(session.points[2].status, 1u);      // 3 knots error within 4.0
    EXPECT_EQ(session.points[5].status, 1u);      // 6 m/s² within 7.5
    EXPECT_EQ(session.points[9].status & 3, 3u);  // 3 knots error over 2.0
    EXPECT_EQ(session.points[13].status, 3u);     // 5 m/s² over 4.0
}

TEST(SpeedPass, FitSessionsSkipScoreAndIntervalTests) {
    FileDataFlags flags = testing::deviceSpeedFlags();
    flags.hasFixStatus = true;
    Session session = SessionBuilder()
                          .file(1000, flags, SourceFormat::Fit)
                          .segment(kStart, steady(3, 1000, 36) + steady(1, 3000, 36) + steady(2, 1000, 36))
                          .change(2, [](TrackPoint& p) { p.fixScore = 0; })
                          .take();
    session.analysis.useDopplerSpeeds = true;
    ASSERT_TRUE(computeSpeeds(session));
    // With FIT as the format, the fix score and interval tests are skipped. Point 2 keeps status 1
    // despite fix score 0, and the 3 s step at point 4 is not marked irregular.
    EXPECT_EQ(session.points[2].status, 1u);
    EXPECT_EQ(session.points[4].status & 4, 0u);

    session.format = SourceFormat::Nmea;  // the last file read decides
    ASSERT_TRUE(computeSpeeds(session));
    // After the switch, point 2 drops to 0 instead of keeping the 1 from the first run, so each
    // run sets the statuses afresh.
    EXPECT_EQ(session.points[2].status, 0u);
    EXPECT_EQ(session.points[3].status & 4, 4u);  // follows an unused point
    EXPECT_EQ(session.points[4].status & 4, 4u);
}

TEST(SpeedPass, TimeLimitsLeavePointsUnused) {
    Session session = deviceSession(steady(10, 1000, 36));
    // The limits are in seconds and include both ends. Only points 3 to 6 are used, spanning
    // kStart + 3000 to kStart + 6000 ms.
    session.startLimit = kStart / 1000 + 3;
    session.stopLimit = kStart / 1000 + 6;
    ASSERT_TRUE(computeSpeeds(session));
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(session.points[i].status != 0, i >= 3 && i <= 6) << i;
    EXPECT_EQ(session.results.extent.firstTimeMs, kStart + 3000);
    EXPECT_EQ(session.results.extent.lastTimeMs, kStart + 6000);
}

TEST(SpeedPass, TotalsCountValidPointsAboveTheMinimumSpeed) {
    // 10 s at 36 km/h, 5 s at 7 km/h (below 5 knots), 5 s at 36 km/h.
    Session session = deviceSession(steady(10, 1000, 36) + steady(5, 1000, 7) + steady(5, 1000, 36));
    session.analysis.maxAccelTenths = 400;
    ASSERT_TRUE(computeSpeeds(session));
    // Points 11 to 15 move at 7 km/h, which is under 5 knots (9.26 km/h). That leaves 9 + 5
    // counted points at 1 s and 10 m each, giving 14 s and 0.14 km. firstTimeMs still starts at
    // the irregular point 1.
    const AnalysisExtent& extent = session.results.extent;
    // Points 2..10 and 16..20 count; point 1 is irregular.
    EXPECT_EQ(extent.totalTimeSec, 14);
    EXPECT_NEAR(extent.totalLengthKm, 0.14, 1e-12);
    EXPECT_EQ(extent.maxSpeed, 36.0);
    EXPECT_EQ(extent.firstTimeMs, kStart + 1000);
    EXPECT_EQ(extent.lastTimeMs, kStart + 20000);

    session.analysis.filtersOn = false;  // every used point counts
    ASSERT_TRUE(computeSpeeds(session));
    EXPECT_EQ(session.results.extent.totalTimeSec, 20);
}

TEST(SpeedPass, TwoDevicesAreAnalysedOverTheirCommonPeriod) {
    Session session = SessionBuilder()
                          .file(1000)
                          .segment(kStart, steady(20, 1000, 36))
                          .file(1000)
                          .segment(kStart + 5000, steady(20, 1000, 36))
                          .take();
    session.analysis.useDopplerSpeeds = true;
    session.averageTwoUnits = true;
    ASSERT_TRUE(computeSpeeds(session));
    // Each file's point 0 is never processed. So the common period starts at the second file's
    // point 1, kStart + 6000, and ends at the first file's last point, kStart + 20000.
    EXPECT_EQ(session.results.extent.firstTimeMs, kStart + 6000);
    // The 38 matches 19 valid points from each device, points 2 to 20 as in a single run, so the
    // totals are not cut to the common period.
    EXPECT_EQ(session.results.extent.lastTimeMs, kStart + 20000);
    // Both devices count toward the totals.
    EXPECT_EQ(session.results.extent.totalTimeSec, 38);
}

// Both a segment without steps and a default Session make the pass return false.
TEST(SpeedPass, TooFewPointsChangeNothing) {
    Session session = deviceSession({});
    EXPECT_FALSE(computeSpeeds(session));
    Session empty;
    EXPECT_FALSE(computeSpeeds(empty));
}

}  // namespace
}  // namespace velarun
