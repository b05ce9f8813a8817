/*
 * Tests the gate analysis report text, the buoy position listing, the corridor shapes the gate
 * frame builds, marking points for a constrained analysis, and saving the report. Tracks are built
 * with SessionBuilder and steady as runs due east along the course. gatesAt places gate points by
 * metres north and east, and analyseGates returns the report as text. Most tests use a 72 km/h run
 * of 20 m steps, so a 500 m gate pair takes 25 s.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/GateCourse.h"
#include "support/TempDir.h"
#include "velarun/analysis/gates/GateCorners.h"
#include "velarun/analysis/gates/GateFrame.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// At 72 km/h, or 20 m/s, the 480 m between the gate points is crossed once, and the report expects
// 25 s for the 500 m track. The heading column shows 90.0, due east.
TEST(GateReport, StartAndFinishPairReportWithItsSummaryAndTheRanking) {
    SessionBuilder builder;
    addTrack(builder, steady(40, 1000, 72.0), 1000);
    Session session = builder.take();
    session.gates = gatesAt({{105, 0}, {585, 0}}, 500.0, 50.0);
    ScriptedUserInterface ui;
    const GateAnalysisOutcome outcome = analyseGates(session, ui, true);
    // Finish at 29.25 s after 22:13:20; the average of 2 counts the missing second pass as 0.
    const std::string expected =
        "/data/track1.nmea\n\n"
        "   #    time      s      km/h    knots     m    km/h    knots degrees\n"
        "   1: 22:13:49  25.000  72.000  38.877 [500.0  72.000  38.877  90.0]\n"
        "\ngates: 500m [50m] best 10 runs:\n"
        "   #    time      s      km/h    knots     m    km/h    knots\n"
        "   1: 22:13:49  25.000  72.000  38.877 [500.0  72.000  38.877]\n"
        "\naverage[2]:\n 50.000s  36.000km/h  19.438knots\n\n"
        "##################################################\n\n" +
        session.results.rankingText + "\n";
    EXPECT_EQ(outcome.report, expected);
    // The ranking text the report ends with carries the gates heading with the track length.
    EXPECT_NE(session.results.rankingText.find("*** ranking (gates 500m) ***"), std::string::npos);
}

// With device speeds and a speed accuracy on every point, the rows show 72.000+/-0.500 km/h and
// 38.877+/-0.270 knots, since 0.5 / 1.852 = 0.270.
TEST(GateReport, ErrorEstimatesOfDeviceSpeedsAndTheFastestRun) {
    // Every point reports 0.5 km/h of speed error: the mean error of a pass is 0.5 km/h.
    FileDataFlags flags = deviceSpeedFlags();
    flags.hasSpeedAccuracy = true;
    Session session = SessionBuilder()
                          .file(1000, flags)
                          .segment(kTestStart, steady(40, 1000, 72.0), kCourseLatitude, longitudeAt(kTrackStartEast))
                          .take();
    for (std::size_t k = 0; k < session.pointCount(); ++k) session.points[k].speedAccuracy = 0.5;
    session.analysis.useDopplerSpeeds = true;
    // One ranking average makes the summary name the fastest run instead of an average.
    session.analysis.rankingAverages = 1;
    session.gates = gatesAt({{105, 0}, {585, 0}}, 500.0, 50.0);
    ScriptedUserInterface ui;
    const GateAnalysisOutcome outcome = analyseGates(session, ui, true);
    const std::string summary =
        "\ngates: 500m [50m] best 10 runs:\n"
        "   #    time      s      km/h            knots             m    km/h    knots\n"
        "   1: 22:13:49  25.000  72.000+/-0.500  38.877+/-0.270 [500.0  72.000  38.877]\n"
        "\nfastest run:\n 25.000s  72.000km/h  38.877knots\n\n";
    EXPECT_NE(outcome.report.find(summary), std::string::npos) << outcome.report;
    // The gates category row stores the mean speed error of the pass, 0.5 km/h.
    EXPECT_DOUBLE_EQ(rowsOf(session, kCategoryGates).at(0).error, 0.5);
}

// The gate analysis runs on two files of 72 and 54 km/h while the 10 s category is shown, and the
// ranking text must come out unchanged.
TEST(GateReport, OtherCategoriesKeepTheirRanking) {
    // Two files with "10sec" shown: the gate analysis leaves the 10 s ranking alone.
    SessionBuilder builder;
    addTrack(builder, steady(40, 1000, 72.0), 1000);
    addTrack(builder, steady(40, 1000, 54.0), 1000);
    Session session = builder.take();
    session.gates = gatesAt({{105, 0}, {585, 0}}, 500.0, 50.0);
    session.analysis.currentCategory = kCategory10s;
    AppSettings app;
    analyse(session, app);
    const std::string before = session.results.rankingText;
    ScriptedUserInterface ui;
    ASSERT_TRUE(AnalyseGates(session, app, app.maxRows, ui, false).ran);
    EXPECT_EQ(session.results.rankingText, before);
    EXPECT_NE(before.find("10sec"), std::string::npos);
}

// A negative width selects angle mode, and -40 shows as 40 degrees in brackets. The 250 m track at
// 20 m/s gives 12.500 s.
TEST(GateReport, AngleModeSummaryShowsTheOpeningAngle) {
    SessionBuilder builder;
    addTrack(builder, steady(40, 1000, 72.0), 1000);
    Session session = builder.take();
    session.gates = gatesAt({{105, 0}, {585, 0}}, 250.0, -40.0);
    session.analysis.rankingAverages = 1;
    ScriptedUserInterface ui;
    const GateAnalysisOutcome outcome = analyseGates(session, ui, true);
    EXPECT_NE(outcome.report.find("\ngates: 250m [40\xB0] best 10 runs:\n"), std::string::npos) << outcome.report;
    EXPECT_NE(outcome.report.find("\nfastest run:\n 12.500s  72.000km/h  38.877knots\n\n"), std::string::npos);
}

// Reads a line "DD°MM\"SS.SS'N DDD°MM\"SS.SS'E" back into degrees.
std::pair<double, double> positionOfLine(const std::string& line) {
    int latD = 0, latM = 0, lonD = 0, lonM = 0;
    double latS = 0, lonS = 0;
    char ns = 0, ew = 0;
    // All eight fields must convert: degrees, minutes and seconds with a hemisphere letter, for
    // each coordinate.
    EXPECT_EQ(std::sscanf(line.c_str(), "%d\xB0%d\"%lf'%c %d\xB0%d\"%lf'%c", &latD, &latM, &latS, &ns, &lonD, &lonM,
                          &lonS, &ew),
              8)
        << line;
    const double lat = latD + latM / 60.0 + latS / 3600.0;
    const double lon = lonD + lonM / 60.0 + lonS / 3600.0;
    // S and W turn the value negative; any other letter keeps it positive.
    return {ns == 'S' ? -lat : lat, ew == 'W' ? -lon : lon};
}

TEST(GateReport, BuoyPositionsAreTheCornersThenTheEntryGate) {
    // Start at 105 m, finish at 585 m, 500 m long and 50 m wide: the corners lie at 95 m and
    // 595 m east, 25 m either side; c0 and c2 lie on the left going east.
    GateSetup gates = gatesAt({{105, 0}, {585, 0}, {45, -25}, {45, 25}}, 500.0, 50.0);
    gates.entryGate = true;
    const std::string text = buoyPositionsText(gates, CCruncher());
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // Nine lines: each of the three headings is followed by its two positions.
    ASSERT_EQ(all.size(), 9u) << text;
    EXPECT_EQ(all[0], "Start");
    EXPECT_EQ(all[3], "Finish");
    EXPECT_EQ(all[6], "Entry Gate");
    const std::vector<std::pair<std::size_t, CoursePoint>> expected{{1, {95, 25}},   {2, {95, -25}}, {4, {595, 25}},
                                                                    {5, {595, -25}}, {7, {45, -25}}, {8, {45, 25}}};
    for (const auto& [line, point] : expected) {
        SCOPED_TRACE(all[line]);
        const auto [lat, lon] = positionOfLine(all[line]);
        // 0.006 arc seconds allows for seconds printed with two decimals, which are off by at most
        // 0.005.
        EXPECT_NEAR(lat, latitudeAt(point.north), 0.006 / 3600);
        EXPECT_NEAR(lon, longitudeAt(point.east), 0.006 / 3600);
    }
    // A setup with no points lists nothing, not even the headings.
    EXPECT_EQ(buoyPositionsText(GateSetup{}, CCruncher()), "");
}

TEST(GateReport, WesternAndSouthernPositionsAndRoundedSeconds) {
    GateSetup gates;
    gates.gatePointCount = 3;
    // The third latitude is 12 degrees 59 minutes 59.996 seconds south, which prints as 59"60.00
    // with the minutes left at 59.
    gates.latitude = {-33.5, -33.5, -12.0 - 59.0 / 60 - 59.996 / 3600};
    gates.longitude = {-70.25, -70.25, 151.0};
    const std::string text = buoyPositionsText(gates, CCruncher());
    // A zero-length pair puts every corner on the point itself.
    EXPECT_NE(text.find("Start\n33\xB0"
                        "30\"00.00'S 070\xB0"
                        "15\"00.00'W\n"),
              std::string::npos)
        << text;
    // With three points the third is listed under "Entry Gate", although entryGate is not set.
    // Longitude degrees are padded to three digits.
    EXPECT_NE(text.find("Entry Gate\n12\xB0"
                        "59\"60.00'S 151\xB0"
                        "00\"00.00'E\n"),
              std::string::npos)
        << text;
}

// In angle mode a point 80 m past the start, 10 degrees outside the 20 m edge, lies inside the
// sector, while one 30 degrees out does not. With -60, the point at (360, 30) lies about 260 m
// from the start, beyond the 250 m radius.
TEST(GateCorridor, ConstrainedAnalysisCountsPointsInsideTheCorridorShapes) {
    // Gate points 100 m apart along the east axis. The rectangle is 100 m by the width; angle
    // mode widens it at the start end by sectors of radius |track length| opening outward.
    struct Case {
        const char* name;
        double trackLength;
        double width;
        CoursePoint point;
        bool inside;
    };
    const std::vector<Case> cases{
        {"inside the rectangle", 500, 50, {150, 20}, true},
        {"beside the rectangle", 500, 50, {150, 30}, false},
        {"beyond point 1", 500, 50, {205, 0}, false},
        {"buoys: no width", 500, 0, {150, 1}, false},
        {"angle sector, 10 degrees out", 250, -40, {180, 20 + 80 * std::tan(10 * M_PI / 180)}, true},
        {"angle sector, 30 degrees out", 250, -40, {180, 20 + 80 * std::tan(30 * M_PI / 180)}, false},
        {"angle sector, beyond the radius", 250, -60, {360, 30}, false},
        {"angle sector on the right", 250, -40, {180, -20 - 80 * std::tan(10 * M_PI / 180)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GateSetup gates = gatesAt({{100, 0}, {200, 0}}, c.trackLength, c.width);
        const GateFrame frame(gates, CCruncher());
        // The course point is turned into latitude and longitude, then into the frame's plane
        // coordinates, which insideCorridor compares with the corridor.
        const PlaneVector position = frame.plane().at(latitudeAt(c.point.north), longitudeAt(c.point.east));
        EXPECT_EQ(insideCorridor(frame.constrainCorridor(), position), c.inside);
    }
}

// The 480 m between the gate points counts as the total length once the analysis is constrained to
// the gates.
TEST(GateCorridor, ConstrainToGatesMarksOnlyCorridorPoints) {
    SessionBuilder builder;
    addTrack(builder, steady(40, 1000, 72.0), 1000);
    Session session = builder.take();
    session.gates = gatesAt({{105, 0}, {585, 0}}, 500.0, 50.0);
    session.analysis.constrainToGates = true;
    analyse(session);
    // Points every 20 m from 10 m: those from 110 m to 570 m lie between the gate points.
    for (std::size_t k = 1; k < session.pointCount(); ++k) {
        const double east = 10 + 20.0 * static_cast<double>(k);
        // Points at 110 m through 570 m get mark 1; the points at or past the gate points get 0.
        EXPECT_EQ(session.points[k].mark, east > 105 && east < 585 ? 1 : 0) << k;
    }
    EXPECT_NEAR(session.results.extent.totalLengthKm, 0.48, 1e-9);
}

}  // namespace

namespace {

// The saved report holds the same text as analyseGates returns, with every '\n' written as CR LF.
TEST(GateReport, SaveResultsInTheGatesCategoryWritesTheReport) {
    SessionBuilder builder;
    addTrack(builder, steady(40, 1000, 72.0), 1000);
    Session session = builder.take();
    session.gates = gatesAt({{105, 0}, {585, 0}}, 500.0, 50.0);
    ScriptedUserInterface ui;
    const std::string report = analyseGates(session, ui, true).report;
    TempDir dir;
    const AppSettings app;
    ASSERT_TRUE(GateAnalysisApplies(session));
    SaveGateReport(session, app, app.maxRows, ui, dir.path("gates.txt"));
    std::string crlf;
    // Each '\n' of the report becomes "\r\n", so the file's bytes can be compared directly.
    for (char c : report) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ifstream in(dir.path("gates.txt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), crlf);

    // Without gates to analyse nothing is written.
    session.gates.gatePointCount = 1;
    EXPECT_FALSE(GateAnalysisApplies(session));
    SaveGateReport(session, app, app.maxRows, ui, dir.path("none.txt"));
    EXPECT_FALSE(std::ifstream(dir.path("none.txt")).good());
}

}  // namespace
