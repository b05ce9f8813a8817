/*
 * Exercises CCruncher's geometry, time and point checks. These cover geodetic to earth-centred
 * conversion with and without height, metres per degree compared against earth-centred chords,
 * splitting a millisecond timestamp into a UTC calendar, fix rejection driven by what the file
 * reports, and when a step acceleration can be formed between points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/PresenceMasks.h"

namespace velarun {
namespace {

// An equator point at zero height lies at the semi-major axis, a pole at the semi-minor one.
constexpr double kSemiMajor = 6378137.0;
constexpr double kSemiMinor = 6356752.314245;  // WGS 84

TEST(CCruncherGeometry, EarthCentredPositionsOfReferencePoints) {
    const CCruncher cruncher;
    // With the last argument false the 100 m height is left out, so x is exactly the semi-major
    // axis; with true it adds 100.
    const EcefPosition origin = cruncher.GeodeticToEcef(0, 0, 100, false);
    EXPECT_DOUBLE_EQ(origin.x, kSemiMajor);
    EXPECT_DOUBLE_EQ(origin.y, 0.0);
    EXPECT_DOUBLE_EQ(origin.z, 0.0);
    EXPECT_DOUBLE_EQ(cruncher.GeodeticToEcef(0, 0, 100, true).x, kSemiMajor + 100);
    const EcefPosition pole = cruncher.GeodeticToEcef(90, 0, 0, false);
    EXPECT_NEAR(pole.z, kSemiMinor, 1e-3);
    EXPECT_NEAR(pole.x, 0.0, 1e-2);
}

TEST(CCruncherGeometry, DegreesAreConvertedWithTheTenDigitPi) {
    // sin(3.141592654) is -4.10e-10, not the 1.2e-16 of the double-precision pi.
    const EcefPosition antimeridian = CCruncher().GeodeticToEcef(0, 180, 0, false);
    EXPECT_NEAR(antimeridian.y, -kSemiMajor * 4.1020698e-10, 1e-7);
}

TEST(CCruncherGeometry, MetresPerDegreeAtTheEquatorAndAtFiftyDegrees) {
    const CCruncher cruncher;
    const DegreeLengths equator = cruncher.MetersPerDegree(0);
    EXPECT_NEAR(equator.longitude, 111319.49, 0.01);
    EXPECT_NEAR(equator.latitude, 110574.27, 0.01);
    // One degree of latitude measured through the earth-centred positions is close to it.
    const DegreeLengths fifty = cruncher.MetersPerDegree(50);
    // Points 0.01 degrees apart: the chord divided by 0.01 gives metres per degree, and over that
    // span the chord matches the arc within the tolerance.
    const double chord =
        ecefDistance(cruncher.GeodeticToEcef(49.995, 8, 0, false), cruncher.GeodeticToEcef(50.005, 8, 0, false));
    EXPECT_NEAR(chord / 0.01, fifty.latitude, 0.01);
    const double across =
        ecefDistance(cruncher.GeodeticToEcef(50, 7.995, 0, false), cruncher.GeodeticToEcef(50, 8.005, 0, false));
    EXPECT_NEAR(across / 0.01, fifty.longitude, 0.01);
}

TEST(CCruncherTime, SplitTimeGivesTheUtcCalendar) {
    // Milliseconds since the Unix epoch; the last three digits, 379, become the millisecond field.
    const CalendarTime t = CCruncher().SplitTime(1091849348379);
    EXPECT_EQ(t.year, 2004);
    EXPECT_EQ(t.month, 8);
    EXPECT_EQ(t.day, 7);
    EXPECT_EQ(t.hour, 3);
    EXPECT_EQ(t.minute, 29);
    EXPECT_EQ(t.second, 8);
    EXPECT_EQ(t.millisecond, 379);
}

TEST(CCruncherFixScore, RejectionFollowsWhatTheFileReports) {
    struct Case {
        bool fixStatus;
        std::uint32_t gsa;
        std::uint32_t gga;
        int score;
        bool rejected;
    };
    // Cases sit on either side of each boundary: with fix status alone a score of 29 is rejected
    // and 30 kept; with the GGA satellite bit, 33 is rejected and 43 kept.
    const std::vector<Case> cases{
        {false, 0, 0, 0, false},  // nothing reported: always kept
        {true, 0, 0, 29, true},   // fix status and an invalid score
        {true, 0, 0, 30, false},
        {false, gsa::mode, 0, 41, true},  // automatic 2-D fix without mode bonus
        {false, gsa::fixType, 0, 43, false},
        {false, 0, gga::satellites, 33, true},  // no fix quality
        {false, 0, gga::satellites, 43, false},
        {false, 0, gga::time, 0, false},  // GGA without satellites: no score test
    };
    const CCruncher cruncher;
    for (const Case& c : cases) {
        // Built fresh for each case so masks from an earlier case do not carry over.
        FileDataFlags flags;
        flags.hasFixStatus = c.fixStatus;
        flags.gsaMask = c.gsa;
        flags.ggaMask = c.gga;
        TrackPoint point{};
        point.fixScore = c.score;
        EXPECT_EQ(cruncher.IsFixRejected(flags, point), c.rejected) << "score " << c.score;
    }
}

TEST(CCruncherAcceleration, NeedsTwoUsedPointsWithSpeedAndRegularSteps) {
    // Six points 1 s apart, each marked used (status 1). Speed rises 3.6 km/h a second, so the
    // acceleration at point 2 is (43.2 - 39.6) / 3.6 / 1 s = 1.0 m/s².
    std::vector<TrackPoint> points(6, TrackPoint{});
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].timeMs = 1000 * static_cast<std::int64_t>(i);
        points[i].status = 1;
        points[i].speed = 36.0 + 3.6 * static_cast<double>(i);  // +1 m/s each second
    }
    const CCruncher cruncher;
    EXPECT_FALSE(cruncher.StepAcceleration(points, 1, 0, true, true));  // first processed point
    ASSERT_TRUE(cruncher.StepAcceleration(points, 2, 0, true, true));
    EXPECT_NEAR(*cruncher.StepAcceleration(points, 2, 0, true, true), 1.0, 1e-12);
    EXPECT_FALSE(cruncher.StepAcceleration(points, 2, 0, false, true));  // positional: two steps needed
    EXPECT_TRUE(cruncher.StepAcceleration(points, 3, 0, false, true));

    // Status 5 keeps the used bit 1 and adds bit 4, the irregular mark.
    points[3].status = 5;  // irregular
    EXPECT_FALSE(cruncher.StepAcceleration(points, 3, 0, true, true));
    // With the fifth argument false, the irregular mark at point 3 no longer blocks the step.
    EXPECT_TRUE(cruncher.StepAcceleration(points, 3, 0, true, false));
    EXPECT_TRUE(cruncher.StepAcceleration(points, 4, 0, true, true));    // device speeds ignore the previous mark
    EXPECT_FALSE(cruncher.StepAcceleration(points, 4, 0, false, true));  // positional speeds do not

    // A zero speed on the earlier point yields no acceleration for the step to point 5.
    points[4].speed = 0.0;
    EXPECT_FALSE(cruncher.StepAcceleration(points, 5, 0, true, true));  // no speed before the step
    // Equal timestamps give 0.0 rather than an empty result.
    points[5].timeMs = points[4].timeMs;
    points[4].speed = 10.0;
    EXPECT_EQ(*cruncher.StepAcceleration(points, 5, 0, true, true), 0.0);  // no time passed
}

}  // namespace
}  // namespace velarun
