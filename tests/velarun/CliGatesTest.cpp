/*
 * Checks velarun-cli report with a gate course, using a GPX ride going due east at 20 m/s past a
 * start gate and a finish gate. It covers the exact gate report and ranking, the STATUS lines on
 * stderr, the buoy listing, --constrain and refused values. eastwardRide and startFinishGates both
 * place points with latitudeAt and longitudeAt from GateCourse.h, so the ride and the gates share
 * one frame measured in metres east of the course origin.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/GateCourse.h"
#include "support/RunProgram.h"

using namespace velarun::testing;

namespace {

// Formats two doubles into a 64-byte buffer; snprintf cuts longer results to 63 characters.
std::string formatted(const char* pattern, double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// 40 s east at 20 m/s from 10 m east of the course origin, one point a second from 10:00:00.
std::string eastwardRide() {
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>\n";
    for (int s = 0; s <= 40; ++s) {
        // Each second moves the point 20 m further east from kTrackStartEast, always at the
        // origin's latitude, so the ride crosses both gates at exactly 20 m/s.
        text += formatted("<trkpt lat=\"%.9f\" lon=\"%.9f\">", latitudeAt(0), longitudeAt(kTrackStartEast + 20.0 * s));
        char time[64];
        // %02d covers seconds 0 to 40, so every point stays within 10:00.
        std::snprintf(time, sizeof time, "<time>2024-06-01T10:00:%02dZ</time></trkpt>\n", s);
        text += time;
    }
    return text + "</trkseg></trk></gpx>\n";
}

// Start 105 m and finish 585 m east: track length 500, width 50.
std::string startFinishGates() {
    // The course file holds the track length, then the gate width, then one "longitude latitude"
    // line per gate.
    return "500\n50\n" + formatted("%.9f %.9f\n", longitudeAt(105), latitudeAt(0)) +
           formatted("%.9f %.9f\n", longitudeAt(585), latitudeAt(0));
}

// 500 m at 20 m/s takes 25 s, which is 72 km/h; 250 m at the same speed takes 12.5 s.
const std::string kStatus500 = "STATUS: max. speed (500m): 72.000km/h (25.000s) [500.0m 72.000km/h]\n";
const std::string kStatus250 = "STATUS: max. speed (250m): 72.000km/h (12.500s) [250.0m 72.000km/h]\n";

TEST(CliGates, ReportPrintsTheGateReportWithTheRanking) {
    TempDir dir;
    const std::string ride = dir.write("ride.gpx", eastwardRide());
    const std::string gates = dir.write("course.gts", startFinishGates());
    const ProgramResult result = runProgram("velarun-cli", {"report", ride, "--gates", gates, "--category", "0"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Only one run exists, so average[2] and the ranking's M column are half of 72 km/h, and
    // ranking column 2 is 0.000. The ranking names the ride by its file stem, padded with spaces.
    const std::string expected = ride + "\n\n" +
                                 "   #    time      s      km/h    knots     m    km/h    knots degrees\n"
                                 "   1: 10:00:29  25.000  72.000  38.877 [500.0  72.000  38.877  90.0]\n"
                                 "\ngates: 500m [50m] best 10 runs:\n"
                                 "   #    time      s      km/h    knots     m    km/h    knots\n"
                                 "   1: 10:00:29  25.000  72.000  38.877 [500.0  72.000  38.877]\n"
                                 "\naverage[2]:\n 50.000s  36.000km/h  19.438knots\n\n"
                                 "##################################################\n\n"
                                 "\n*** ranking (gates 500m) ***\nrank filename" +
                                 std::string(36, ' ') + "[km/h] 1 [knots]  [km/h] 2 [knots]    [km/h] M [knots]\n" +
                                 "  1  ride" + std::string(39, ' ') +
                                 " 72.000   38.877    0.000    0.000     36.000   19.438\n" + "\n";
    EXPECT_EQ(result.out, expected);
    // Once after loading the gates, once for the report.
    EXPECT_EQ(result.err, kStatus500 + kStatus500);
}

TEST(CliGates, TrackLengthAndWidthRunTheAnalysisInMenuOrder) {
    TempDir dir;
    const std::string ride = dir.write("ride.gpx", eastwardRide());
    const std::string gates = dir.write("course.GTS", startFinishGates());
    const ProgramResult result = runProgram("velarun-cli", {"report", ride, "--gates", gates, "--category", "0",
                                                            "--gate-width", "-40", "--track-length", "-250"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A negative width is printed with a degree sign instead of m.
    EXPECT_NE(result.out.find("\ngates: 250m [40\xB0] best 10 runs:\n"), std::string::npos) << result.out;
    // --gate-width comes first on the command line, yet the second status already says 250m. So
    // the track length is applied before the width, each change reruns the analysis, and then the
    // report runs once more.
    EXPECT_EQ(result.err, kStatus500 + kStatus250 + kStatus250 + kStatus250);
}

TEST(CliGates, BuoyPositionsAndConstrain) {
    TempDir dir;
    const std::string ride = dir.write("ride.gpx", eastwardRide());
    const std::string gates = dir.write("course.gts", startFinishGates());

    const ProgramResult buoys = runProgram("velarun-cli", {"report", ride, "--gates", gates, "--buoy-positions"});
    ASSERT_EQ(buoys.exitCode, 0) << buoys.err;
    EXPECT_EQ(buoys.out.substr(0, 6), "Start\n");
    EXPECT_NE(buoys.out.find("\nFinish\n"), std::string::npos);
    const ProgramResult noBuoys = runProgram("velarun-cli", {"report", ride, "--buoy-positions"});
    // Without gates, --buoy-positions prints nothing.
    EXPECT_EQ(noBuoys.out, "");

    // Between the gate points lie the points from 110 m to 570 m: 24 steps of 20 m.
    const ProgramResult constrained = runProgram("velarun-cli", {"report", ride, "--gates", gates, "--constrain"});
    ASSERT_EQ(constrained.exitCode, 0) << constrained.err;
    // With gates, --constrain counts only the points between them: 0.480 km, against 0.760 km for
    // the whole ride below.
    EXPECT_NE(constrained.out.find("total length: 0.480km\n"), std::string::npos) << constrained.out;
    const ProgramResult ignored = runProgram("velarun-cli", {"report", ride, "--constrain"});
    ASSERT_EQ(ignored.exitCode, 0);
    EXPECT_NE(ignored.err.find("--constrain ignored"), std::string::npos);
    EXPECT_NE(ignored.out.find("total length: 0.760km\n"), std::string::npos) << ignored.out;
}

TEST(CliGates, RefusedValuesAndNothingToReport) {
    TempDir dir;
    const std::string ride = dir.write("ride.gpx", eastwardRide());
    // A positive track length and a width of -30 are both refused with a non-zero exit.
    EXPECT_NE(runProgram("velarun-cli", {"report", ride, "--track-length", "300"}).exitCode, 0);
    EXPECT_NE(runProgram("velarun-cli", {"report", ride, "--gate-width", "-30"}).exitCode, 0);
    // Two averaged units get no gates.
    const std::string other = dir.write("other.gpx", eastwardRide());
    const std::string gates = dir.write("course.gts", startFinishGates());
    const ProgramResult averaged =
        runProgram("velarun-cli", {"report", ride, other, "--average", "--gates", gates, "--category", "0"});
    // With two averaged units and gates, the run fails before printing anything.
    EXPECT_EQ(averaged.exitCode, 1);
    EXPECT_EQ(averaged.out, "");
    EXPECT_NE(averaged.err.find("gates cannot be analysed while two units are averaged\n"), std::string::npos)
        << averaged.err;
    // A gate file that cannot be read leaves no gates: nothing to report.
    const ProgramResult missing =
        runProgram("velarun-cli", {"report", ride, "--gates", dir.path("none.gts"), "--category", "0"});
    EXPECT_EQ(missing.out, "");
    // An unreadable gate file gives one STATUS line on stderr and no report; the exit code is not
    // checked.
    EXPECT_EQ(missing.err, "STATUS: cannot open '" + dir.path("none.gts") + "'!\n");
}

}  // namespace
