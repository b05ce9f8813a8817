/*
 * Checks how two devices that logged the same session are averaged. Runs are paired when both
 * tracks have a point at the same instant, and their speeds and lengths are averaged. The period
 * both devices cover becomes the session's time limits. Each test builds a session with
 * twoDevices, runs testing::analyse and reads the best-run rows of a category. A non-zero offset
 * shifts the second device's timestamps, and selecting one segment turns averaging off with a
 * message.
 */
#include <gtest/gtest.h>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/Categories.h"

namespace velarun {
namespace {

using testing::rowsOf;
using testing::SessionBuilder;
using testing::steady;
using testing::TrackStep;

// Shared first timestamp, in milliseconds, of both tracks; the time limits are compared after
// dividing by 1000.
constexpr std::int64_t kStart = 1700000000000;

// Builds two files of one segment each, the second starting secondOffsetMs later; Doppler speeds,
// two-unit averaging and several runs per leg are set after building, so every test starts from
// these settings.
Session twoDevices(const std::vector<TrackStep>& first, const std::vector<TrackStep>& second,
                   std::int64_t secondOffsetMs = 0) {
    Session session = SessionBuilder()
                          .file(1000)
                          .segment(kStart, first)
                          .file(1000)
                          .segment(kStart + secondOffsetMs, second, 50.0001)
                          .take();
    session.analysis.useDopplerSpeeds = true;
    session.averageTwoUnits = true;
    session.analysis.oneRunPerLeg = false;
    return session;
}

// Equal tracks must give lone-device results: 36 in each row, equal per-device speeds, and the
// second device's matching point 61 entries after the first device's in the shared point list.
TEST(TwoDevicesTest, IdenticalDevicesGiveTheSingleDeviceResults) {
    Session session = twoDevices(steady(60, 1000, 36), steady(60, 1000, 36));
    const auto ui = testing::analyse(session);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(session.results.twoDevices);
    const auto rows = rowsOf(session, kCategory10s);
    ASSERT_FALSE(rows.empty());
    for (const BestRun& row : rows) {
        EXPECT_NEAR(row.speed, 36.0, 1e-9);
        EXPECT_EQ(row.speed1, row.speed2);
        EXPECT_EQ(row.endIndex2, row.endIndex + 61);
    }
}

TEST(TwoDevicesTest, RunsArePairedByIdenticalEndTimesAndAveraged) {
    Session session = twoDevices(steady(60, 1000, 36), steady(60, 1000, 38));
    testing::analyse(session);
    // Both devices need ten points for 100 m: 100 m and 105.6 m.
    const auto rows = rowsOf(session, kCategory100m);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows[0].speed, 37.0, 1e-9);
    // The length is the mean of the two devices' lengths, (100 + 105.56) / 2 = 102.78 m.
    EXPECT_NEAR(rows[0].length, (100.0 + 380.0 / 3.6) / 2, 1e-9);
    const auto tenSeconds = rowsOf(session, kCategory10s);
    ASSERT_FALSE(tenSeconds.empty());
    EXPECT_NEAR(tenSeconds[0].speed, 37.0, 1e-9);
    // Each row keeps both devices' own speeds beside their mean of 37.
    EXPECT_NEAR(tenSeconds[0].speed1, 36.0, 1e-9);
    EXPECT_NEAR(tenSeconds[0].speed2, 38.0, 1e-9);
    EXPECT_EQ(tenSeconds[0].endIndex2, tenSeconds[0].endIndex + 61);
}

TEST(TwoDevicesTest, DevicesLoggingAtOtherInstantsGiveNoPairs) {
    // A 500 ms shift means no point of one track shares an end time with the other, so not even a
    // maximum-speed row is paired.
    Session session = twoDevices(steady(60, 1000, 36), steady(60, 1000, 36), 500);
    testing::analyse(session);
    EXPECT_TRUE(rowsOf(session, kCategory10s).empty());
    EXPECT_TRUE(rowsOf(session, kCategoryMaximum).empty());
}

TEST(TwoDevicesTest, AveragingNeedsExactlyTwoSegments) {
    Session session = twoDevices(steady(60, 1000, 36), steady(60, 1000, 36));
    // With one segment selected, averaging is refused with one message, twoDevices stays false and
    // the rows fall back to single-device results.
    session.selectedSegments = {0};
    const auto ui = testing::analyse(session);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], analysis_texts::kAveragingNeedsTwoSegments);
    EXPECT_FALSE(session.results.twoDevices);
    EXPECT_FALSE(rowsOf(session, kCategory10s).empty());
}

TEST(TwoDevicesTest, TheCommonPeriodBecomesTheTimeLimits) {
    // The second track runs from kStart + 10 s to kStart + 70 s, so the common period ends at
    // kStart + 60 s; the start limit checked is one second after the second track's first point.
    Session session = twoDevices(steady(60, 1000, 36), steady(60, 1000, 36), 10000);
    testing::analyse(session);
    EXPECT_EQ(session.startLimit, (kStart + 11000) / 1000);
    EXPECT_EQ(session.stopLimit, (kStart + 60000) / 1000);
    // The first pass already uses the limits: no point outside them is used.
    for (const TrackPoint& point : session.points.all()) {
        if (point.timeMs < kStart + 11000 || point.timeMs > kStart + 60000) {
            // A status of 0 marks a point the analysis left out.
            EXPECT_EQ(point.status, 0u);
        }
    }
}

}  // namespace
}  // namespace velarun
