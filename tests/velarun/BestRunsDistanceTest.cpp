#include <gtest/gtest.h>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"

namespace velarun {
namespace {

using testing::rowsOf;
using testing::steady;
using testing::TrackStep;

TEST(BestRunsDistance, ConstantSpeedGivesThatSpeedInEveryDistance) {
    for (const bool deviceSpeeds : {true, false}) {
        Session session = testing::oneFileSession(
            steady(200, 1000, 36), {kCategory100m, kCategory250m, kCategory500m, kCategory1852m, kCategoryUserDistance},
            deviceSpeeds);
        session.analysis.oneRunPerLeg = false;
        testing::analyse(session);
        const double tolerance = deviceSpeeds ? 1e-9 : 1e-3;
        EXPECT_NEAR(rowsOf(session, kCategoryMaximum).at(0).speed, 36.0, tolerance);
        for (int c : {kCategory100m, kCategory250m, kCategory500m, kCategoryUserDistance}) {
            const auto rows = rowsOf(session, c);
            ASSERT_FALSE(rows.empty()) << c;
            for (const BestRun& row : rows) EXPECT_NEAR(row.speed, 36.0, tolerance) << c;
            // A run ends at the first point that fills its window.
            const double window = session.analysis.categoryWindow[static_cast<std::size_t>(c)];
            EXPECT_GE(rows[0].length, window - 1e-6);
            EXPECT_LT(rows[0].length, window + 10.0);
        }
        // 200 s at 10 m/s hold one 1852 m run.
        EXPECT_EQ(rowsOf(session, kCategory1852m).size(), 1u);
    }
}

TEST(BestRunsDistance, RunsOfOneReachDoNotOverlap) {
    // 60 s at 10 m/s: 100 m runs of 10 s each, taken in time order among equal speeds.
    Session session = testing::oneFileSession(steady(60, 1000, 36), {kCategory100m});
    session.analysis.oneRunPerLeg = false;
    testing::analyse(session);
    const auto rows = rowsOf(session, kCategory100m);
    ASSERT_EQ(rows.size(), 5u);  // points 2..60: starts at 2, 12, 22, 32, 42
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].endIndex, 11 + 10 * static_cast<int>(k));
        EXPECT_EQ(rows[k].durationMs, 10000u);
    }
}

TEST(BestRunsDistance, OneRunPerLegKeepsOnlyTheBestOfEachReach) {
    // Reach 1: 36 km/h with 45 km/h for 10 s and 40 km/h for 10 s; a stop; reach 2 at 38 km/h.
    const auto reach1 = steady(10, 1000, 36) + steady(10, 1000, 45) + steady(10, 1000, 36) + steady(10, 1000, 40) +
                        steady(10, 1000, 36);
    const auto stop = std::vector<TrackStep>{{1000, 25}, {1000, 15}, {1000, 5}, {1000, 5}, {1000, 15}, {1000, 25}};
    const auto reach2 = steady(30, 1000, 38);
    Session session = testing::oneFileSession(reach1 + stop + reach2, {kCategory100m});
    testing::analyse(session);
    auto rows = rowsOf(session, kCategory100m);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NEAR(rows[0].speed, 45.0, 1e-9);
    EXPECT_NEAR(rows[1].speed, 38.0, 1e-9);

    session.analysis.oneRunPerLeg = false;
    testing::analyse(session);
    rows = rowsOf(session, kCategory100m);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NEAR(rows[0].speed, 45.0, 1e-9);
    EXPECT_NEAR(rows[1].speed, 40.0, 1e-9);
}

TEST(BestRunsDistance, InterpolationCutsTheRunToItsExactLength) {
    // 42 km/h at 1 Hz: 11.67 m steps; nine steps overshoot 100 m by 5 m, which is cut from the
    // end: exactly 100 m in 60/7 s.
    Session session = testing::oneFileSession(steady(40, 1000, 42), {kCategory100m});
    session.analysis.interpolate = true;
    testing::analyse(session);
    const auto rows = rowsOf(session, kCategory100m);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows[0].speed, 42.0, 1e-9);
    EXPECT_NEAR(rows[0].length, 60.0 / 7, 1e-9);  // the length column holds the duration
    EXPECT_EQ(rows[0].durationMs, 9000u);

    session.analysis.interpolate = false;
    testing::analyse(session);
    EXPECT_NEAR(rowsOf(session, kCategory100m).at(0).length, 105.0, 1e-9);
}

TEST(BestRunsDistance, ProjectedSpeedsMeasureTheStraightDistance) {
    // Zig-zag at 36 km/h, 45 degrees either side of east: 25.46 km/h made good.
    std::vector<TrackStep> zigzag;
    for (int k = 0; k < 120; ++k) zigzag.push_back({1000, 36, k % 2 == 0 ? 45.0 : 135.0});
    for (const bool deviceSpeeds : {true, false}) {
        Session session = testing::oneFileSession(zigzag, {kCategory250m, kCategory10s}, deviceSpeeds);
        session.analysis.maxAccelTenths = 400;
        session.analysis.projectedSpeeds = true;
        testing::analyse(session);
        const double madeGood = 36 * std::cos(3.14159265358979 / 4);
        ASSERT_FALSE(rowsOf(session, kCategory250m).empty());
        EXPECT_NEAR(rowsOf(session, kCategory250m)[0].speed, madeGood, 0.6) << deviceSpeeds;
        EXPECT_NEAR(rowsOf(session, kCategory10s)[0].speed, madeGood, 1.0) << deviceSpeeds;

        session.analysis.projectedSpeeds = false;
        testing::analyse(session);
        EXPECT_NEAR(rowsOf(session, kCategory250m)[0].speed, 36.0, 1e-3);
    }
}

TEST(BestRunsDistance, ProjectedRunsThatTurnBackAreDiscarded) {
    // Out and back at 36 km/h: 30 s out, 30 s back. The straight distance never reaches 500 m.
    Session session = testing::oneFileSession(steady(30, 1000, 36, 90) + steady(30, 1000, 36, 270), {kCategory500m});
    session.analysis.projectedSpeeds = true;
    session.analysis.maxAccelTenths = 400;
    testing::analyse(session);
    EXPECT_TRUE(rowsOf(session, kCategory500m).empty());
    session.analysis.projectedSpeeds = false;
    testing::analyse(session);
    EXPECT_FALSE(rowsOf(session, kCategory500m).empty());
}

TEST(BestRunsDistance, AccelerationSpikeDoesNotBecomeTheMaximum) {
    Session session = testing::oneFileSession(steady(20, 1000, 36) + steady(1, 1000, 80) + steady(20, 1000, 36), {});
    testing::analyse(session);
    EXPECT_EQ(session.points[21].status & 2, 2u);
    EXPECT_NEAR(rowsOf(session, kCategoryMaximum).at(0).speed, 36.0, 1e-9);

    session.analysis.filtersOn = false;
    testing::analyse(session);
    EXPECT_NEAR(rowsOf(session, kCategoryMaximum).at(0).speed, 80.0, 1e-9);
}

}  // namespace
}  // namespace velarun
