#include <gtest/gtest.h>

#include <cmath>

#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;

constexpr std::int64_t kStart = 1700000000000;
constexpr double kAccuracy = 0.5;

Session accurateSession(std::int32_t intervalMs = 1000) {
    Session session = SessionBuilder().file(intervalMs).segment(kStart, steady(30, intervalMs, 36)).take();
    for (TrackPoint& point : session.points.all()) {
        point.speedAccuracy = kAccuracy;
        point.speedAccuracy3d = 2 * kAccuracy;
    }
    return session;
}

TEST(RunSpeedError, WeightsFollowTheIntegrationRule) {
    // A 10 s run at 1 Hz ending at point 20 spans f = 10 steps.
    struct Case {
        int mode;
        double mean;
        double gaussian;
    };
    const double a = kAccuracy;
    const Case cases[] = {
        {0, a, 2 * std::sqrt(10 * a * a) / 10},   // points 11..20, weight 1
        {1, a, 2 * std::sqrt(9.5 * a * a) / 10},  // points 10..20, half ends
        {2, a, 2 * std::sqrt(98 * a * a) / 30},   // Simpson 1 4 2 ... 4 1
        {3, a, 2 * std::sqrt(9.5 * a * a) / 10},
    };
    const Session session = accurateSession();
    for (const Case& c : cases) {
        const SpeedErrorEstimate e =
            RunSpeedError(session.points.all(), session.analysis, kCategory10s, 20, 10000, c.mode);
        EXPECT_NEAR(e.mean, c.mean, 1e-12) << c.mode;
        EXPECT_NEAR(e.gaussian, c.gaussian, 1e-12) << c.mode;
    }
}

TEST(RunSpeedError, TwentyFourHoursSpreadTheSumOverADay) {
    const Session session = accurateSession();
    const SpeedErrorEstimate e = RunSpeedError(session.points.all(), session.analysis, kCategory24hours, 30, 29000, 0);
    EXPECT_NEAR(e.mean, 29 * kAccuracy / 86400, 1e-15);
}

TEST(RunSpeedError, TheAccuracyBelongsToTheChosenDeviceSpeed) {
    Session session = accurateSession();
    session.analysis.dopplerVariant = 1;
    const SpeedErrorEstimate e = RunSpeedError(session.points.all(), session.analysis, kCategory2s, 20, 2000, 0);
    EXPECT_NEAR(e.mean, 2 * kAccuracy, 1e-12);
}

TEST(RunSpeedError, ARunReachingBackToTheFirstPointStaysInTheArray) {
    const Session session = accurateSession();
    const SpeedErrorEstimate e = RunSpeedError(session.points.all(), session.analysis, kCategory10s, 3, 10000, 1);
    EXPECT_GT(e.mean, 0.0);
    EXPECT_TRUE(std::isfinite(e.gaussian));
}

TEST(RunSpeedError, SeveralFilesChooseTheEstimateByTheirRate) {
    Session session = SessionBuilder()
                          .file(200)
                          .segment(kStart, steady(5, 200, 36))
                          .file(1000)
                          .segment(kStart, steady(5, 1000, 36))
                          .take();
    const SpeedErrorEstimate estimate{1.0, 2.0};
    session.analysis.gaussianErrors = false;
    EXPECT_EQ(chosenSpeedError(session, estimate, 3), 1.0);  // 5 Hz: Gaussian
    EXPECT_EQ(chosenSpeedError(session, estimate, 9), 2.0);  // 1 Hz: mean
    session.fileCount = 1;                                   // one file: the setting decides
    EXPECT_EQ(chosenSpeedError(session, estimate, 3), 2.0);
}

}  // namespace
}  // namespace velarun
