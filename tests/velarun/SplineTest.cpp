/*
 * Tests the cubic spline through the points' speeds. SplineSecondDerivatives fills one second
 * derivative per point, zero at both ends, and SplineMeanSpeed averages the spline's integral.
 * With fewer than four points there is no spline and the mean is 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "velarun/analysis/CCruncher.h"

namespace velarun {
namespace {

std::vector<TrackPoint> withSpeeds(const std::vector<double>& speeds) {
    std::vector<TrackPoint> points(speeds.size(), TrackPoint{});
    for (std::size_t i = 0; i < speeds.size(); ++i) points[i].speed = speeds[i];
    return points;
}

// The expected values fit unit spacing between points. The inner rows read m[i-1] + 4 m[i] +
// m[i+1] = 6 (v[i-1] - 2 v[i] + v[i+1]), giving -120, 120 and -120, so by symmetry m[1] = m[3] =
// -300/7 and m[2] = 360/7.
TEST(Spline, AlternatingSpeedsGiveKnownSecondDerivativesAndMean) {
    const auto points = withSpeeds({0, 10, 0, 10, 0});
    const CCruncher cruncher;
    std::vector<double> m;
    ASSERT_TRUE(cruncher.SplineSecondDerivatives(points, m));
    ASSERT_EQ(m.size(), 5u);
    EXPECT_DOUBLE_EQ(m[0], 0.0);
    EXPECT_DOUBLE_EQ(m[1], -300.0 / 7);
    EXPECT_DOUBLE_EQ(m[2], 360.0 / 7);
    EXPECT_DOUBLE_EQ(m[3], -300.0 / 7);
    EXPECT_DOUBLE_EQ(m[4], 0.0);
    // The trapezoids give 20 over the four intervals, minus the sum of (m[i] + m[i+1]) / 24, which
    // is -20/7. That makes 160/7, and 160/7 / 4 = 40/7.
    EXPECT_NEAR(cruncher.SplineMeanSpeed(points), 40.0 / 7, 1e-12);
}

TEST(Spline, ConstantAndLinearSpeedsAreIntegratedExactly) {
    const CCruncher cruncher;
    EXPECT_DOUBLE_EQ(cruncher.SplineMeanSpeed(withSpeeds({36, 36, 36, 36, 36, 36})), 36.0);
    // Linear speeds have zero second derivatives, so the mean is the plain average of the ends:
    // (20 + 32) / 2 = 26.
    EXPECT_DOUBLE_EQ(cruncher.SplineMeanSpeed(withSpeeds({20, 22, 24, 26, 28, 30, 32})), 26.0);
    std::vector<double> m;
    ASSERT_TRUE(cruncher.SplineSecondDerivatives(withSpeeds({20, 22, 24, 26}), m));
    for (double value : m) EXPECT_NEAR(value, 0.0, 1e-12);
}

TEST(Spline, TooFewPointsGiveNoSpline) {
    const CCruncher cruncher;
    std::vector<double> m;
    EXPECT_FALSE(cruncher.SplineSecondDerivatives(withSpeeds({1, 2, 3}), m));
    EXPECT_EQ(cruncher.SplineMeanSpeed(withSpeeds({10, 20, 30})), 0.0);
    EXPECT_EQ(cruncher.SplineMeanSpeed({}), 0.0);
}

}  // namespace
}  // namespace velarun
