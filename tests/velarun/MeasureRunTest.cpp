/*
 * Tests MeasureRun, which measures one run of a given category from a start index through the
 * points of a session whose positions and speeds have already been computed. The fixture builds a
 * session of one file and one segment from steady steps, switches it to device (Doppler) speeds
 * and runs the cruncher's speed pass, so load must be called before context or measure. Each test
 * then calls measure with a start index and checks the MeasureResult and, where a run is found,
 * its end index, duration, length and speed. Because start is passed by reference, some tests also
 * check where the search would resume.
 */
#include <gtest/gtest.h>

#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/runsearch/MeasureRun.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;
using testing::TrackStep;

// Segment start in milliseconds; the stop limit is set in seconds, hence kStart / 1000 below.
constexpr std::int64_t kStart = 1700000000000;

// A device-speed session after its speed pass, ready for measuring runs.
class MeasureRunTest : public ::testing::Test {
protected:
    void load(const std::vector<TrackStep>& steps) {
        session_ = SessionBuilder().file(1000).segment(kStart, steps).take();
        session_.analysis.useDopplerSpeeds = true;
        // The speed pass must succeed before any run is measured, and useDopplerSpeeds is set
        // first so that the pass uses the device speeds.
        ASSERT_TRUE(cruncher_.ComputePosXYZSpeed(session_, app_));
    }
    RunContext context() const {
        // The minimum analysis speed is turned from knots into km/h (1 knot = 1.852 km/h), and the
        // time bounds come from the session's result extent.
        return {session_.points.all(),
                session_.analysis,
                cruncher_,
                app_.minAnalysisSpeedKnots * 1.852,
                false,
                session_.stopLimit,
                session_.results.extent.firstTimeMs,
                session_.results.extent.lastTimeMs};
    }
    // start is both in and out: MeasureRun may move it to where the next search should begin.
    MeasureResult measure(std::size_t& start, int category, MeasuredRun& run) const {
        return MeasureRun(context(), start, category, session_.pointCount(),
                          RunOptions::forCategory(session_.analysis, category), run);
    }

    Session session_;
    AppSettings app_;
    CCruncher cruncher_;
};

TEST_F(MeasureRunTest, InterpolationCutsASlowFirstStep) {
    // From point 3 (45 km/h, 12.5 m) then 15 m steps: 102.5 m at point 9. The 2.5 m excess is
    // cut from the slower first step: 0.2 s of its 1 s.
    load(steady(3, 1000, 45) + steady(10, 1000, 54));
    session_.analysis.interpolate = true;
    std::size_t start = 3;
    MeasuredRun run;
    ASSERT_EQ(measure(start, kCategory100m, run), MeasureResult::Found);
    EXPECT_EQ(run.endIndex, 9u);
    EXPECT_EQ(run.durationMs, 7000u);
    // For this distance category the length is the interpolated time in seconds, 7 s less the 0.2
    // s cut, and the speed is 100 m over 6.8 s, about 52.9 km/h.
    EXPECT_NEAR(run.length, 6.8, 1e-12);
    EXPECT_NEAR(run.speed, 100 * 3.6 / 6.8, 1e-9);
}

TEST_F(MeasureRunTest, AFilteredPointEndsAShortRunWhereItLies) {
    load(steady(20, 1000, 36));
    // Status flag 2 on point 8 is what this test treats as a filtered point.
    session_.points[8].status |= 2;
    std::size_t start = 3;
    MeasuredRun run;
    EXPECT_EQ(measure(start, kCategory10s, run), MeasureResult::NoRun);
    EXPECT_EQ(start, 8u);  // the search resumes after it
    start = 8;
    EXPECT_EQ(measure(start, kCategory10s, run), MeasureResult::NoRun);
    EXPECT_EQ(start, 8u);  // its own contribution failed
}

TEST_F(MeasureRunTest, RunsStopAtTheSegmentEndAndAtTheStopLimit) {
    load(steady(20, 1000, 36));
    std::size_t start = 15;
    MeasuredRun run;
    EXPECT_EQ(measure(start, kCategory10s, run), MeasureResult::NoRun);
    // At 1 s steps, ten seconds cannot be reached from point 15 before the segment ends, so start
    // is moved on to 21.
    EXPECT_EQ(start, 21u);
    // 12 s after the segment start; at 1 s steps that is point 12, so the search is moved on to
    // 13.
    session_.stopLimit = kStart / 1000 + 12;
    start = 5;
    EXPECT_EQ(measure(start, kCategory10s, run), MeasureResult::NoRun);
    EXPECT_EQ(start, 13u);
}

TEST_F(MeasureRunTest, TwentyFourHoursEndWithWhatThereIs) {
    load(steady(20, 1000, 36));
    std::size_t start = 2;
    MeasuredRun run;
    ASSERT_EQ(measure(start, kCategory24hours, run), MeasureResult::FoundAtSegmentEnd);
    EXPECT_EQ(run.endIndex, 20u);
    EXPECT_EQ(run.durationMs, 19000u);
    // The 190 m covered (19 steps of 1 s at 10 m/s) is spread over the full 86400 s of the
    // category, not over the 19 s measured.
    EXPECT_NEAR(run.speed, 190 * 3.6 / 86400, 1e-12);
}

TEST_F(MeasureRunTest, AnAlphaThatNeverReturnsHasNoEnd) {
    load(steady(60, 1000, 36));
    std::size_t start = 2;
    MeasuredRun run;
    EXPECT_EQ(measure(start, kCategoryAlpha250, run), MeasureResult::NoAlphaEnd);
    start = 1;  // the reference needs a used start point without marks
    EXPECT_EQ(measure(start, kCategoryAlpha250, run), MeasureResult::NoRun);
    EXPECT_EQ(start, 1u);
}

TEST_F(MeasureRunTest, MaximumIsOnePoint) {
    load(steady(5, 1000, 36));
    std::size_t start = 3;
    MeasuredRun run;
    // A maximum spans one point, so its duration is that point's own 1 s step and its speed is the
    // point's 36 km/h.
    ASSERT_EQ(measure(start, kCategoryMaximum, run), MeasureResult::Found);
    EXPECT_EQ(run.endIndex, 3u);
    EXPECT_EQ(run.durationMs, 1000u);
    EXPECT_NEAR(run.speed, 36.0, 1e-12);
}

}  // namespace
}  // namespace velarun
