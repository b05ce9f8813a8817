/*
 * Checks how RunSpeedError turns per-point speed accuracies into a run's mean and Gaussian speed
 * error. The sessions are built with SessionBuilder and given a constant accuracy a, so each
 * expected value follows from the weights of the integration rule. Other checks cover the 24-hour
 * category, the choice between the 2-D and 3-D accuracy, a run reaching back to the array's start,
 * and how chosenSpeedError picks an estimate per file. The last test runs the whole analysis and
 * checks the error columns of every row it produced.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/RunSpeedError.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;

constexpr std::int64_t kStart = 1700000000000;
constexpr double kAccuracy = 0.5;

// The builder makes one steady segment. Then every point gets the same 2-D accuracy a and a 3-D
// accuracy of 2a, so a result tells which of the two was read.
Session accurateSession(std::int32_t intervalMs = 1000) {
    Session session = SessionBuilder().file(intervalMs).segment(kStart, steady(30, intervalMs, 36)).take();
    for (TrackPoint& point : session.points.all()) {
        point.speedAccuracy = kAccuracy;
        point.speedAccuracy3d = 2 * kAccuracy;
    }
    return session;
}

// Each case sets an integration mode; since the weights add up to the span, the mean comes out as
// a for all four.
TEST(RunSpeedError, WeightsFollowTheIntegrationRule) {
    // A 10 s run at 1 Hz ending at point 20 spans f = 10 steps.
    struct Case {
        int mode;
        double mean;
        double gaussian;
    };
    const double a = kAccuracy;
    // Trapezoid weights over 11 points square-sum to 9 + 2 * 0.25 = 9.5. Simpson's square-sum to 1
    // + 5 * 16 + 4 * 4 + 1 = 98, divided by 3f = 30 rather than f. With a = 0.5, mode 0 gives 2 *
    // sqrt(2.5) / 10, about 0.316.
    const Case cases[] = {
        {0, a, 2 * std::sqrt(10 * a * a) / 10},   // points 11..20, weight 1
        {1, a, 2 * std::sqrt(9.5 * a * a) / 10},  // points 10..20, half ends
        {2, a, 2 * std::sqrt(98 * a * a) / 30},   // Simpson 1 4 2 ... 4 1
        {3, a, 2 * std::sqrt(9.5 * a * a) / 10},
    };
    const Session session = accurateSession();
    for (const Case& c : cases) {
        // The arguments after the category are the index of the run's last point, the run's
        // duration in ms and the integration mode.
        const SpeedErrorEstimate e =
            RunSpeedError(session.points.all(), session.analysis, kCategory10s, 20, 10000, c.mode);
        EXPECT_NEAR(e.mean, c.mean, 1e-12) << c.mode;
        EXPECT_NEAR(e.gaussian, c.gaussian, 1e-12) << c.mode;
    }
}

TEST(RunSpeedError, TwentyFourHoursSpreadTheSumOverADay) {
    const Session session = accurateSession();
    // A 29 s run whose mean is spread over the seconds of a day rather than over its own span: 29
    // * 0.5 / 86400, about 1.68e-4.
    const SpeedErrorEstimate e = RunSpeedError(session.points.all(), session.analysis, kCategory24hours, 30, 29000, 0);
    EXPECT_NEAR(e.mean, 29 * kAccuracy / 86400, 1e-15);
}

TEST(RunSpeedError, TheAccuracyBelongsToTheChosenDeviceSpeed) {
    Session session = accurateSession();
    session.analysis.dopplerVariant = 1;
    // With dopplerVariant 1 the mean comes out as 2a, the 3-D accuracy set on every point.
    const SpeedErrorEstimate e = RunSpeedError(session.points.all(), session.analysis, kCategory2s, 20, 2000, 0);
    EXPECT_NEAR(e.mean, 2 * kAccuracy, 1e-12);
}

TEST(RunSpeedError, ARunReachingBackToTheFirstPointStaysInTheArray) {
    const Session session = accurateSession();
    // A 10 s run ending at point 3 with trapezoid weights would start before the first point. The
    // result must still be positive and finite.
    const SpeedErrorEstimate e = RunSpeedError(session.points.all(), session.analysis, kCategory10s, 3, 10000, 1);
    EXPECT_GT(e.mean, 0.0);
    EXPECT_TRUE(std::isfinite(e.gaussian));
}

TEST(RunSpeedError, SeveralFilesChooseTheEstimateByTheirRate) {
    // Two files at 200 ms and 1000 ms, so index 3 falls in the 5 Hz file and index 9 in the 1 Hz
    // file.
    Session session = SessionBuilder()
                          .file(200)
                          .segment(kStart, steady(5, 200, 36))
                          .file(1000)
                          .segment(kStart, steady(5, 1000, 36))
                          .take();
    const SpeedErrorEstimate estimate{1.0, 2.0};
    // The setting is turned off, yet with several files the 5 Hz file still gets the Gaussian
    // value; only the single-file case follows it.
    session.analysis.gaussianErrors = false;
    EXPECT_EQ(chosenSpeedError(session, estimate, 3), 1.0);  // 5 Hz: Gaussian
    EXPECT_EQ(chosenSpeedError(session, estimate, 9), 2.0);  // 1 Hz: mean
    session.fileCount = 1;                                   // one file: the setting decides
    EXPECT_EQ(chosenSpeedError(session, estimate, 3), 2.0);
}

// The analysis leaves every row it took with its estimate, whoever reads the tables next. With
// the mean estimate every run of constant accuracy a gets exactly a.
TEST(RunSpeedError, TheAnalysisLeavesEveryRowWithItsEstimate) {
    struct Case {
        const char* name;
        bool accuracyInFile;
        bool deviceSpeeds;
        bool twoDevices;
        double error;
        double error2;
    };
    const Case cases[] = {
        {"device speeds with their accuracy", true, true, false, kAccuracy, 0.0},
        {"positional speeds", true, false, false, 0.0, 0.0},
        {"no accuracy in the file", false, true, false, 0.0, 0.0},
        {"two devices", true, true, true, kAccuracy, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileDataFlags flags = testing::deviceSpeedFlags();
        flags.hasSpeedAccuracy = c.accuracyInFile;
        SessionBuilder builder;
        builder.file(1000, flags).segment(kStart, steady(130, 1000, 36));
        if (c.twoDevices) builder.file(1000, flags).segment(kStart, steady(130, 1000, 36), 50.0001);
        Session session = builder.take();
        // With two devices, indices from 131 on get 0.3, so the second error column has a value of
        // its own to show.
        const std::size_t firstOfDevice2 = c.twoDevices ? 131 : session.pointCount();
        for (std::size_t k = 0; k < session.pointCount(); ++k)
            session.points[k].speedAccuracy = k < firstOfDevice2 ? kAccuracy : 0.3;
        session.analysis.useDopplerSpeeds = c.deviceSpeeds;
        session.analysis.gaussianErrors = false;
        session.averageTwoUnits = c.twoDevices;
        testing::analyse(session);
        ASSERT_EQ(session.results.twoDevices, c.twoDevices);
        int rows = 0;
        // Walks every category from kCategoryMaximum on, skipping the ones the analysis did not
        // search.
        for (int category = kCategoryMaximum; category < kCategoryCount; ++category) {
            if (!session.results.searched[static_cast<std::size_t>(category)]) continue;
            for (const BestRun& row : testing::rowsOf(session, category)) {
                EXPECT_NEAR(row.error, c.error, 1e-12) << category;
                EXPECT_NEAR(row.error2, c.error2, 1e-12) << category;
                ++rows;
            }
        }
        // Requires at least six rows, so the loop cannot pass by checking nothing.
        EXPECT_GE(rows, 6);
    }
}

}  // namespace
}  // namespace velarun
