#include <gtest/gtest.h>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"

namespace velarun {
namespace {

using testing::rowsOf;
using testing::steady;
using testing::TrackStep;

// The short durations only; tests ask for the longer ones.
Session oneFile(const std::vector<TrackStep>& steps) {
    return testing::oneFileSession(steps, {kCategory2s, kCategory10s});
}

// Speeds rising by 1 km/h every second from 18 km/h: point k has 18 + k km/h.
std::vector<TrackStep> ramp(int seconds) {
    std::vector<TrackStep> steps;
    for (int k = 1; k <= seconds; ++k) steps.push_back({1000, 18.0 + k});
    return steps;
}

TEST(BestRunsDuration, ConstantSpeedGivesThatSpeedInEveryDuration) {
    Session session = oneFile(steady(100, 1000, 36));
    session.analysis.categoryRequested[kCategoryUserDuration] = true;
    session.analysis.categoryWindow[kCategoryUserDuration] = 60;
    testing::analyse(session);
    for (int c : {kCategory2s, kCategory10s, kCategoryUserDuration}) {
        ASSERT_FALSE(rowsOf(session, c).empty()) << c;
        EXPECT_NEAR(rowsOf(session, c)[0].speed, 36.0, 1e-9) << c;
    }
    // The 10 s spline run covers points s to s + 10 with half weights at both ends.
    const BestRun tenSeconds = rowsOf(session, kCategory10s)[0];
    EXPECT_EQ(tenSeconds.durationMs, 10000u);
    EXPECT_NEAR(tenSeconds.length, 100.0, 1e-9);
    EXPECT_EQ(rowsOf(session, kCategory2s)[0].durationMs, 2000u);
}

TEST(BestRunsDuration, IntegrationModesOnASpeedRamp) {
    // Over a linear rise the trapezoidal, Simpson and spline rules give the mean of the two
    // end speeds of points s..s+10; the rectangular rule the mean of points s..s+9. The best run
    // ends at the last point (18 + 60 km/h).
    struct Case {
        int mode;
        double tenSeconds;
        double twoSeconds;
    };
    const Case cases[] = {{0, 78 - 4.5, 78 - 0.5}, {1, 78 - 5, 78 - 1}, {2, 78 - 5, 78 - 1}, {3, 78 - 5, 78 - 0.5}};
    for (const Case& c : cases) {
        Session session = oneFile(ramp(60));
        session.analysis.integrationMode = c.mode;
        testing::analyse(session);
        EXPECT_NEAR(rowsOf(session, kCategory10s).at(0).speed, c.tenSeconds, 1e-9) << c.mode;
        EXPECT_EQ(rowsOf(session, kCategory10s).at(0).endIndex, 60) << c.mode;
        EXPECT_NEAR(rowsOf(session, kCategory2s).at(0).speed, c.twoSeconds, 1e-9) << c.mode;
    }
}

TEST(BestRunsDuration, IntegrationModesNeedFilteredDeviceSpeeds) {
    Session session = oneFile(ramp(60));
    session.analysis.integrationMode = 1;
    session.analysis.filtersOn = false;
    testing::analyse(session);
    EXPECT_NEAR(rowsOf(session, kCategory10s).at(0).speed, 78 - 4.5, 1e-9);
}

TEST(BestRunsDuration, AnIrregularPointEndsShortRunsButNotLongOnes) {
    // 40 s at 36 km/h with one step of 1.5 s in the middle (point 20).
    Session session = oneFile(steady(19, 1000, 36) + steady(1, 1500, 36) + steady(20, 1000, 36));
    session.analysis.oneRunPerLeg = false;
    session.analysis.categoryRequested[kCategoryUserDuration] = true;
    session.analysis.categoryWindow[kCategoryUserDuration] = 30;
    testing::analyse(session);
    ASSERT_EQ(session.points[20].status & 4, 4u);
    const std::int64_t gapMs = session.points[20].timeMs;
    for (const BestRun& row : rowsOf(session, kCategory10s)) {
        const bool containsGap = row.endTimeMs >= gapMs && row.endTimeMs - row.durationMs < gapMs;
        EXPECT_FALSE(containsGap) << row.endIndex;
    }
    // 30 s across the gap: the irregular point adds nothing, the run goes on.
    const auto rows = rowsOf(session, kCategoryUserDuration);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(rows[0].speed, 36.0 * 29 / 30.5, 1e-9);
}

TEST(BestRunsDuration, TwentyFourHoursFromThreeHoursOfData) {
    // The distance of the first run start to the end, over 24 hours: points 2..10800 at 10 m.
    Session session = oneFile(steady(3 * 3600, 1000, 36));
    session.analysis.categoryRequested[kCategory24hours] = true;
    testing::analyse(session);
    const auto rows = rowsOf(session, kCategory24hours);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].speed, 10799 * 10.0 * 3.6 / 86400, 1e-9);
    EXPECT_EQ(rows[0].endIndex, 10800);
}

TEST(BestRunsDuration, NoTwentyFourHoursFromFiftyMinutes) {
    Session session = oneFile(steady(50 * 60, 1000, 36));
    session.analysis.categoryRequested[kCategory24hours] = true;
    testing::analyse(session);
    EXPECT_TRUE(rowsOf(session, kCategory24hours).empty());
}

TEST(BestRunsDuration, LongWindowsNeedAFullWindowOfData) {
    // 50 minutes give a 30 minute run but no 1 hour run.
    Session session = oneFile(steady(50 * 60, 1000, 36));
    session.analysis.categoryRequested[kCategory30min] = true;
    session.analysis.categoryRequested[kCategory1hour] = true;
    testing::analyse(session);
    ASSERT_FALSE(rowsOf(session, kCategory30min).empty());
    EXPECT_NEAR(rowsOf(session, kCategory30min)[0].speed, 36.0, 1e-9);
    EXPECT_TRUE(rowsOf(session, kCategory1hour).empty());
}

}  // namespace
}  // namespace velarun
