#include <gtest/gtest.h>

#include <cmath>

#include "support/GateCourse.h"
#include "velarun/analysis/gates/GateAnalysis.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

constexpr double kEast = 90.0;
constexpr double kNorth = 0.0;
constexpr double kSouth = 180.0;
constexpr double kWest = 270.0;

// A start point 105 m and a finish point 585 m east of the course origin: with a track length
// of 500 the lines stand 10 m beyond each point, at 95 m and 595 m.
GateSetup startFinishPair(double trackLength = 500.0, double width = 50.0) {
    return gatesAt({{105, 0}, {585, 0}}, trackLength, width);
}

Session trackSession(const std::vector<TrackStep>& steps, bool deviceSpeeds, std::int32_t intervalMs = 1000) {
    SessionBuilder builder;
    addTrack(builder, steps, intervalMs);
    Session session = builder.take();
    session.analysis.useDopplerSpeeds = deviceSpeeds;
    return session;
}

TEST(GateAnalysis, StartAndFinishPairTimesThePassBetweenTheLines) {
    // 20 m/s from 10 m: the start line at 95 m is crossed at 4.25 s, the finish line at 595 m
    // at 29.25 s; 500 m in 25 s is 72 km/h with either speed source.
    for (const bool deviceSpeeds : {false, true}) {
        SCOPED_TRACE(deviceSpeeds ? "device speeds" : "positional speeds");
        Session session = trackSession(steady(40, 1000, 72.0), deviceSpeeds);
        session.gates = startFinishPair();
        ScriptedUserInterface ui;
        const GateAnalysisOutcome outcome = analyseGates(session, ui);
        ASSERT_TRUE(outcome.ran);
        const std::vector<BestRun> rows = rowsOf(session, kCategoryGates);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(rows[0].speed, 72.0, 1e-9);
        EXPECT_EQ(rows[0].endTimeMs, kTestStart + 29250);
        EXPECT_DOUBLE_EQ(rows[0].length, 25.0);
        EXPECT_EQ(rows[0].durationMs, 26000u);  // point 4 (before the start) to point 30
        EXPECT_EQ(rows[0].endIndex, 30);
        EXPECT_NEAR(outcome.pathLengths.at(0), 500.0, 1e-6);
        EXPECT_EQ(session.markedPoints.front(), 4);
        EXPECT_EQ(session.markedPoints.back(), 30);
        EXPECT_EQ(session.markedPoints.size(), 27u);
        EXPECT_EQ(ui.statusTexts,
                  std::vector<std::string>{"max. speed (500m): 72.000km/h (25.000s) [500.0m 72.000km/h]"});
    }
}

TEST(GateAnalysis, StartLineModeEndsAtTheStraightDistanceOnACurvingPath) {
    // The start line passes through point 0 (105 m, crossed at 4.75 s); after 6 steps east the
    // rider bears 5 degrees left, so the 250 m straight from the crossing point end later than
    // 250 m of path.
    const std::vector<TrackStep> steps = steady(6, 1000, 72.0, kEast) + steady(20, 1000, 72.0, 85.0);
    Session session = trackSession(steps, false);
    session.gates = startFinishPair(-250.0);
    ScriptedUserInterface ui;
    const GateAnalysisOutcome outcome = analyseGates(session, ui);
    ASSERT_TRUE(outcome.ran);

    // The rider's positions in metres, and where the straight distance from the crossing
    // point (105, 0) reaches 250 m.
    std::vector<CoursePoint> track{{kTrackStartEast, 0}};
    for (const TrackStep& step : steps) {
        const double c = step.course * M_PI / 180;
        track.push_back({track.back().east + 20 * std::sin(c), track.back().north + 20 * std::cos(c)});
    }
    const auto distance = [](CoursePoint p) { return std::hypot(p.east - 105, p.north); };
    std::size_t j = 1;
    while (distance(track[j]) < 250) ++j;
    const double d0 = distance(track[j - 1]);
    const double f = (250 - d0) / (distance(track[j]) - d0);
    const double finishMs = static_cast<double>(j - 1) * 1000 + f * 1000;

    const std::vector<BestRun> rows = rowsOf(session, kCategoryGates);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(static_cast<double>(rows[0].endTimeMs - kTestStart), finishMs, 1.0);
    EXPECT_NEAR(rows[0].speed, 250 / (finishMs - 4750) * 3600, 0.01);
    EXPECT_EQ(rows[0].endIndex, static_cast<int>(j));
    EXPECT_GT(outcome.pathLengths.at(0), 250.0);
}

TEST(GateAnalysis, LeavingTheCorridorLosesThePass) {
    // 60 m north of the axis is outside the 50 m wide corridor, 20 m is inside; either way the
    // rider comes back and crosses the finish line.
    struct Case {
        int stepsAside;
        std::size_t passes;
    };
    for (const Case c : {Case{3, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.stepsAside);
        const std::vector<TrackStep> steps = steady(10, 1000, 72.0, kEast) + steady(c.stepsAside, 1000, 72.0, kNorth) +
                                             steady(c.stepsAside, 1000, 72.0, kSouth) + steady(30, 1000, 72.0, kEast);
        Session session = trackSession(steps, false);
        session.gates = startFinishPair();
        ScriptedUserInterface ui;
        analyseGates(session, ui);
        EXPECT_EQ(rowsOf(session, kCategoryGates).size(), c.passes);
    }
}

TEST(GateAnalysis, EntryGateArmsTheStartFor70Seconds) {
    // Entry gate across the track at 45 m, crossed at 1.75 s; the rider then waits before going
    // on to the start line at 95 m (57 s or 80 s after the entry).
    struct Case {
        int waitSteps;
        std::size_t passes;
    };
    for (const Case c : {Case{55, 1}, Case{78, 0}}) {
        SCOPED_TRACE(c.waitSteps);
        const std::vector<TrackStep> steps =
            steady(3, 1000, 72.0) + steady(c.waitSteps, 1000, 0.36) + steady(40, 1000, 72.0);
        Session session = trackSession(steps, false);
        session.analysis.filtersOn = false;  // the slow wait would be filtered out
        session.gates = gatesAt({{105, 0}, {585, 0}, {45, -25}, {45, 25}}, 500.0, 50.0);
        session.gates.entryGate = true;
        ScriptedUserInterface ui;
        analyseGates(session, ui);
        EXPECT_EQ(rowsOf(session, kCategoryGates).size(), c.passes);
    }
}

TEST(GateAnalysis, BuoyCourse) {
    // Buoys at 100 m and 700 m east, 25 m either side of the track: in across side 0-2 at
    // 100 m (4.5 s); 500 m of path are covered at 29.5 s, 600 m would leave across side 1-3.
    struct Case {
        const char* name;
        double trackLength;
        std::vector<TrackStep> steps;
        double startEast;
        bool zeroGroundSpeed;
        std::size_t passes;
    };
    const std::vector<Case> cases{
        {"east", 500.0, steady(40, 1000, 72.0), kTrackStartEast, false, 1},
        {"east without device speeds", 500.0, steady(40, 1000, 72.0), kTrackStartEast, true, 1},
        {"leaves across side 1-3", 1000.0, steady(60, 1000, 72.0), kTrackStartEast, false, 0},
        {"leaves across side 0-2", 500.0, steady(60, 1000, 72.0, kWest), 810.0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBuilder builder;
        addTrack(builder, c.steps, 1000, "", c.startEast);
        Session session = builder.take();
        if (c.zeroGroundSpeed)
            for (std::size_t k = 0; k < session.pointCount(); ++k) session.points[k].groundSpeed = 0.0;
        session.gates = gatesAt({{100, -25}, {700, -25}, {100, 25}, {700, 25}}, c.trackLength, 0.0);
        ScriptedUserInterface ui;
        const GateAnalysisOutcome outcome = analyseGates(session, ui);
        ASSERT_TRUE(outcome.ran);
        const std::vector<BestRun> rows = rowsOf(session, kCategoryGates);
        ASSERT_EQ(rows.size(), c.passes);
        if (c.passes == 0) continue;
        EXPECT_EQ(rows[0].endTimeMs, kTestStart + 29500);
        EXPECT_NEAR(rows[0].speed, 72.0, 1e-9);
        EXPECT_EQ(outcome.crossingInstants, (std::vector<std::int64_t>{kTestStart + 4500, kTestStart + 29500}));
    }
}

TEST(GateAnalysis, SeveralGatesInOrderAreRankedByTimeAcrossFiles) {
    // Gates at 100 m, 300 m and 600 m. File A: east at 20 m/s (25 s), back west (which starts
    // a pass at gate 1 that never reaches gate 2), then east again at 16 m/s (31.25 s).
    // File B: one pass at 10 m/s from 15 m (50 s).
    SessionBuilder builder;
    addTrack(builder, steady(35, 1000, 72.0) + steady(35, 1000, 72.0, kWest) + steady(40, 1000, 57.6), 1000,
             "/data/course-a.nmea");
    addTrack(builder, steady(70, 1000, 36.0), 1000, "/data/course-b.nmea", 15.0);
    Session session = builder.take();
    session.gates = gatesAt({{100, -25}, {100, 25}, {300, -25}, {300, 25}, {600, -25}, {600, 25}}, 500.0, 50.0);
    session.gates.multipleGates = true;
    ScriptedUserInterface ui;
    const GateAnalysisOutcome outcome = analyseGates(session, ui, true);
    ASSERT_TRUE(outcome.ran);

    // The table holds the last file's passes; the crossing record its first pass (each file's
    // first pass replaces it).
    const std::vector<BestRun> rows = rowsOf(session, kCategoryGates);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].length, 50.0);
    EXPECT_NEAR(rows[0].speed, 36.0, 1e-9);
    EXPECT_EQ(outcome.crossingInstants,
              (std::vector<std::int64_t>{kTestStart + 8500, kTestStart + 28500, kTestStart + 58500}));

    // Times are averaged over the passes that exist: B's single 50 s stays 50 s.
    const std::string& ranking = session.results.rankingText;
    EXPECT_NE(ranking.find("*** ranking (3 gates) ***"), std::string::npos) << ranking;
    const std::size_t a = ranking.find("  1  course-a ");
    const std::size_t b = ranking.find("  2  course-b ");
    ASSERT_NE(a, std::string::npos) << ranking;
    ASSERT_NE(b, std::string::npos) << ranking;
    EXPECT_EQ(ranking.substr(ranking.find('\n', a) - 26, 26), "25.000   31.250     28.125");
    EXPECT_EQ(ranking.substr(ranking.find('\n', b) - 26, 26), "50.000    0.000     50.000");
    EXPECT_NE(outcome.report.find("\n3 gates: best 10 runs:\n"), std::string::npos);
    EXPECT_NE(outcome.report.find("\naverage[2]:\n 28.125s\n\n"), std::string::npos) << outcome.report;
    EXPECT_NE(outcome.report.find("\naverage[2]:\n 50.000s\n\n"), std::string::npos) << outcome.report;
}

TEST(GateAnalysis, DeviceSpeedsCrossOnTheDeadReckonedStep) {
    // 5 Hz points 4 m apart from 1 m, but the logger reports another speed: the step from the
    // point at 93 m (4.6 s) reaches the start line at 95 m after 2 m of its dead-reckoned
    // length; the pass then goes on dead-reckoned to the finish line at 595 m. At the slower
    // reported speed the real points pass the finish line first: the pass is judged where it
    // has got to, not where the real point lies.
    for (const double kmh : {79.2, 64.8}) {
        SCOPED_TRACE(kmh);
        SessionBuilder builder;
        addTrack(builder, steady(200, 200, 72.0), 200, "", 1.0);
        Session session = builder.take();
        session.analysis.useDopplerSpeeds = true;
        for (std::size_t k = 0; k < session.pointCount(); ++k) session.points[k].groundSpeed = kmh;
        session.gates = startFinishPair();
        ScriptedUserInterface ui;
        const GateAnalysisOutcome outcome = analyseGates(session, ui);

        const double step = 200 * kmh / 3600;  // metres a dead-reckoned step
        const double before = 93.0;            // point 23
        const double startMs = 23 * 200 + (95 - before) / step * 200;
        const int wholeSteps = static_cast<int>((595 - before) / step);
        const double finishMs = (23 + wholeSteps) * 200 + ((595 - before) - wholeSteps * step) / step * 200;
        const auto rounded = [](double ms) { return static_cast<std::int64_t>(ms + 0.5); };
        const std::vector<BestRun> rows = rowsOf(session, kCategoryGates);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].endTimeMs - kTestStart, rounded(finishMs));
        EXPECT_DOUBLE_EQ(rows[0].length, static_cast<double>(rounded(finishMs) - rounded(startMs)) / 1000);
        EXPECT_NEAR(outcome.pathLengths.at(0), 500.0, 1e-6);
    }
}

TEST(GateAnalysis, DoesNothingWithoutEnoughGatePoints) {
    struct Case {
        const char* name;
        GateSetup gates;
    };
    GateSetup buoysOnAPair = startFinishPair(500.0, 0.0);
    GateSetup severalWithTwo = startFinishPair();
    severalWithTwo.multipleGates = true;
    GateSetup none;
    for (const Case& c : {Case{"no gates", none}, Case{"buoys on a pair", buoysOnAPair},
                          Case{"several gates of one", severalWithTwo}}) {
        SCOPED_TRACE(c.name);
        Session session = trackSession(steady(40, 1000, 72.0), false);
        session.gates = c.gates;
        ScriptedUserInterface ui;
        const GateAnalysisOutcome outcome = analyseGates(session, ui, true);
        EXPECT_FALSE(outcome.ran);
        EXPECT_EQ(outcome.report, "");
    }
}

}  // namespace
