/*
 * Tests the analysis pass on a steady synthetic session. The cases cover the timing text format,
 * the status line from the speed pass, a search that runs out of memory, an empty selection and a
 * pass that is already running. They also cover duplicate segments, row limits, grid spacing and
 * the sorted insertion of best runs. Most cases go through testing::analyse and then read the
 * session's results text and result rows.
 */
#include <gtest/gtest.h>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/runsearch/SortBestSpeeds.h"
#include "velarun/analysis/report/TimingText.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;

// Milliseconds since the Unix epoch, used as the segment's start time.
constexpr std::int64_t kStart = 1700000000000;

Session steadySession(int seconds = 60) {
    Session session = SessionBuilder().file(1000).segment(kStart, steady(seconds, 1000, 36)).take();
    // Turned on so the speed pass uses the Doppler speeds carried by the samples.
    session.analysis.useDopplerSpeeds = true;
    return session;
}

TEST(TimingText, UnitsFollowTheDuration) {
    struct Case {
        double wall;
        double cpu;
        const char* text;
    };
    // Units grow with the duration: 0.0004567 sec shows as 456.700 usec, 0.25 as 250.000 msec,
    // 125.25 as 2 min 5.2 sec and 3723.5 as 1 hrs 2 min 3.5 sec; CPU time follows the same rules.
    // The last case expects 0.296, which is -4294967 plus 4294967.296.
    const Case cases[] = {
        {0.0004567, 0.0, "step: 456.700 usec (0.000 sec CPU)\n"},
        {0.25, 0.125, "step: 250.000 msec (0.125 sec CPU)\n"},
        {12.5, 59.9994, "step: 12.500 sec (59.999 sec CPU)\n"},
        {125.25, 61.0, "step: 2 min 5.2 sec (1 min 1.0 sec CPU)\n"},
        {3723.5, 7384.0, "step: 1 hrs 2 min 3.5 sec (2 hrs 3 min 4.0 sec CPU)\n"},
        {1.0, -4294967.0, "step: 1.000 sec (0.296 sec CPU)\n"},  // the process clock wrapped
    };
    for (const Case& c : cases) EXPECT_EQ(TimingText("step", c.wall, c.cpu), c.text);
}

TEST(AnalysisPass, StatusBarShowsHowLongTheSpeedPassTook) {
    Session session = steadySession();
    testing::ScriptedUserInterface ui;
    testing::FakeClock clock;
    // Each pair is a start and an end reading: 100.002 - 100.0 gives 2.000 msec of wall time, and
    // 5.5 - 5.0 gives 0.500 sec of CPU.
    clock.wall = {100.0, 100.002};
    clock.cpu = {5.0, 5.5};
    AnalysisServices services{ui, clock, nullptr};
    DetermineMaxSpeed(session, AppSettings{}, 10, services);
    ASSERT_EQ(ui.statusTexts.size(), 1u);
    EXPECT_EQ(ui.statusTexts[0], "ComputePosXYZSpeed - compute all speeds: 2.000 msec (0.500 sec CPU)\n");
    EXPECT_TRUE(session.results.recomputed);
}

// A search that runs out of memory at its first list.
class ExhaustedSearch : public ReferenceRunSearch {
public:
    int collections = 0;
    // Counts calls, so the test can tell whether later categories were searched at all.
    CollectOutcome collectCandidates(const RunContext&, int, const SegmentRange&, CandidateList&) override {
        ++collections;
        return CollectOutcome::OutOfMemoryFirst;
    }
};

TEST(AnalysisPass, OutOfMemoryLeavesTheReportWithoutSections) {
    Session session = steadySession();
    ExhaustedSearch search;
    const auto ui = testing::analyse(session, AppSettings{}, 10, &search);
    EXPECT_EQ(ui.messages, std::vector<std::string>{analysis_texts::kOutOfMemoryFirst});
    // A single call shows the pass stops at the first failure; the report keeps its "total time:"
    // line but has no "max:" section.
    EXPECT_EQ(search.collections, 1);  // the remaining categories are skipped
    EXPECT_TRUE(session.results.outOfMemory);
    EXPECT_EQ(session.results.resultsText.find("\nmax:"), std::string::npos);
    EXPECT_NE(session.results.resultsText.find("total time: "), std::string::npos);
}

TEST(AnalysisPass, NothingSelectedKeepsThePreviousReport) {
    Session session = steadySession();
    testing::analyse(session);
    const std::string report = session.results.resultsText;
    ASSERT_FALSE(report.empty());
    // Emptying the selection must leave the old text in place while still clearing the result
    // table.
    session.selectedSegments.clear();
    testing::analyse(session);
    EXPECT_EQ(session.results.resultsText, report);
    EXPECT_TRUE(testing::rowsOf(session, kCategoryMaximum).empty());  // the table is cleared
}

TEST(AnalysisPass, ARunningPassIsNotEnteredAgain) {
    Session session = steadySession();
    // A pass already marked running returns at once: no report is written and the flag is not
    // reset.
    session.results.running = true;
    testing::analyse(session);
    EXPECT_TRUE(session.results.resultsText.empty());
    EXPECT_TRUE(session.results.running);
}

TEST(AnalysisPass, RepeatedSegmentsAreSearchedOnce) {
    Session session = steadySession();
    // Segment 0 listed twice is reduced to one entry. With oneRunPerLeg off, the two best 10 s
    // rows must still end at different samples.
    session.selectedSegments = {0, 0};
    session.analysis.oneRunPerLeg = false;
    testing::analyse(session);
    EXPECT_EQ(session.selectedSegments, std::vector<int>{0});
    const auto rows = testing::rowsOf(session, kCategory10s);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NE(rows[0].endIndex, rows[1].endIndex);
}

TEST(AnalysisPass, RowsAreLimitedToMaxRows) {
    Session session = steadySession(120);
    session.analysis.oneRunPerLeg = false;
    // A maxRows of 3 cuts the 2 s table to three rows, yet the report still carries its average[5]
    // line.
    testing::analyse(session, AppSettings{}, 3);
    EXPECT_EQ(testing::rowsOf(session, kCategory2s).size(), 3u);
    EXPECT_NE(session.results.resultsText.find("average[5]:  21.600km/h"), std::string::npos);
}

TEST(AnalysisPass, GridSpacingFollowsTheExtent) {
    Session session = steadySession(60);  // 600 m east: e = 120
    testing::analyse(session);
    EXPECT_EQ(session.plotGrid.gridSpacing, 100.0);
    // With autoGrid off, the pass keeps the hand-set spacing instead of deriving one from the
    // extent.
    session.plotGrid.autoGrid = false;
    session.plotGrid.gridSpacing = 10000;
    testing::analyse(session);
    EXPECT_EQ(session.plotGrid.gridSpacing, 10000.0);
}

TEST(SortBestSpeeds, InsertsBeforeTheFirstSlowerRowAndDropsTheLast) {
    std::vector<BestRun> rows(3);
    const auto run = [](double speed, std::int64_t end) {
        BestRun r;
        r.speed = speed;
        r.endTimeMs = end;
        return r;
    };
    // Trace on three default-built rows. 30@1 goes first, then 40@2 goes before it. 30@3 lands
    // after the equal 30@1. 35@4 goes before 30@1, pushing the last row (30@3) out and leaving
    // ends 2, 4, 1.
    EXPECT_TRUE(SortBestSpeedsA(rows, run(30, 1)));
    EXPECT_TRUE(SortBestSpeedsA(rows, run(40, 2)));
    EXPECT_TRUE(SortBestSpeedsA(rows, run(30, 3)));  // after the equal one
    EXPECT_TRUE(SortBestSpeedsA(rows, run(35, 4)));
    EXPECT_EQ(rows[0].endTimeMs, 2);
    EXPECT_EQ(rows[1].endTimeMs, 4);
    EXPECT_EQ(rows[2].endTimeMs, 1);
    // An empty list has no row to take the run, so the call returns false.
    EXPECT_FALSE(SortBestSpeeds({}, run(30, 5)));
}

}  // namespace
}  // namespace velarun
