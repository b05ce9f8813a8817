#include <gtest/gtest.h>

#include <cmath>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"

namespace velarun {
namespace {

using testing::rowsOf;
using testing::steady;
using testing::TrackStep;

constexpr double kPi = 3.14159265358979323846;

// 10 Hz: 300 m east at 54 km/h, a jibe of the given radius through north at turnKmh, 300 m
// back west at 54 km/h. The return line lies two radii north of the outward one.
std::vector<TrackStep> jibe(double radius, double turnKmh, int* turnSteps = nullptr) {
    const double turnStep = turnKmh / 3.6 * 0.1;
    const int n = static_cast<int>(std::lround(kPi * radius / turnStep));
    std::vector<TrackStep> turn;
    for (int k = 0; k < n; ++k) turn.push_back({100, turnKmh, 90.0 - (k + 0.5) * 180.0 / n});
    if (turnSteps != nullptr) *turnSteps = n;
    return steady(200, 100, 54, 90) + turn + steady(200, 100, 54, 270);
}

Session jibeSession(double radius, double turnKmh = 54, int* turnSteps = nullptr) {
    return testing::oneFileSession(jibe(radius, turnKmh, turnSteps), {kCategoryAlpha500}, true, 100);
}

TEST(BestRunsAlpha, AJibeTighterThanTheRadiusGivesAnAlpha) {
    Session session = jibeSession(20);  // back within 40 m of the start
    testing::analyse(session);
    const auto rows = rowsOf(session, kCategoryAlpha500);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows[0].speed, 54.0, 1e-9);
    EXPECT_GT(rows[0].length, 250.0);
    EXPECT_LE(rows[0].length, 500.0);
    EXPECT_GT(rows[0].length, 498.0);  // the longest qualifying run is the fastest here too
}

TEST(BestRunsAlpha, AWideJibeNeedsALargerRadius) {
    Session session = jibeSession(30);  // the return line is 60 m away
    testing::analyse(session);
    EXPECT_TRUE(rowsOf(session, kCategoryAlpha500).empty());
    session.analysis.alphaRadius = 70;
    testing::analyse(session);
    EXPECT_FALSE(rowsOf(session, kCategoryAlpha500).empty());
}

TEST(BestRunsAlpha, ASlowJibeLowersTheAlphaSpeed) {
    // 54 km/h on the straights, 36 km/h in the jibe: the best alpha is as long as allowed,
    // 500 m, with the jibe's n metres taking n / 10 s.
    int n = 0;
    Session session = jibeSession(20, 36, &n);
    testing::analyse(session);
    const auto rows = rowsOf(session, kCategoryAlpha500);
    ASSERT_FALSE(rows.empty());
    const double seconds = n * 0.1 + (500.0 - n) / 15;
    EXPECT_NEAR(rows[0].speed, 500.0 / seconds * 3.6, 0.05);
}

}  // namespace
}  // namespace velarun
