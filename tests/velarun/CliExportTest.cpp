/*
 * Runs velarun-cli's export, kml and waypoints commands on small generated NMEA rides, a waypoint
 * GPX, a device dump and a stored sample session, then checks the files written, the exit codes
 * and stderr. steadyRide makes a 20-knot ride that never moves, so speeds from positions and
 * speeds from the device differ. lines splits outputs on CRLF so rows can be counted. Several
 * checks show that the writers use analysed data: --no-doppler changes the .dat speeds,
 * --time-range decides whether --limits apply, and the KML leaves out points the analysis did not
 * use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/ExportSession.h"
#include "support/NmeaLines.h"
#include "support/RunProgram.h"

using namespace velarun::testing;

namespace {

// One fix a second from 10:00:00 at 20 knots, all at one place.
std::string steadyRide(int seconds) {
    std::string text;
    // Builds seconds + 1 fixes, from 0 through seconds inclusive, each a GGA then an RMC sentence
    // from the NmeaLines helpers. steadyRide(20) therefore gives 21 fixes, which is why the .dat
    // and CSV checks expect 21 rows.
    for (int s = 0; s <= seconds; ++s) text += gga(10, 0, s) + rmc(10, 0, s, 20);
    return text;
}

// Splits on CRLF and drops the separators. A final CRLF adds no empty entry, text without any CRLF
// gives one entry, and empty text gives none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // When no CRLF follows, end is npos, so end - start is huge and substr takes the rest of
        // the text.
        result.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return result;
}

// The stored sample session lies outside the test data folder, two levels up from it.
const std::string kSample = std::string(VELARUN_TEST_DATA) + "/../../samples/session.nmea";

TEST(CliExport, EveryTypeWritesItsFormat) {
    TempDir dir;
    const std::string ride = dir.write("ride.nmea", steadyRide(20));
    struct Case {
        std::string type;
        std::string start;
    };
    // Only the leading bytes of each output are compared, so content after them can change without
    // failing these checks.
    const Case cases[] = {
        {"gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<gpx "},
        {"nmea", "$GPGGA,100000.000,5330.000000,N,300.000000,W,0,08,0.9,60.0,M,,,,*"},
        {"csv", "Datum:,WGS-84\r\n"},
        {"dat", "37.040\r\n"},
        {"xml", "<?xml version=\"1.0\" ?>\r\n<pma_xml_export "},
    };
    for (const Case& c : cases) {
        const std::string out = dir.path("out." + c.type);
        const ProgramResult result = runProgram("velarun-cli", {"export", "--type", c.type, "-o", out, ride});
        EXPECT_EQ(result.exitCode, 0) << c.type << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(readFile(out).substr(0, c.start.size()), c.start) << c.type;
    }
    // The .dat export holds one line per fix: 21 lines for 21 fixes. Its first line, 37.040, is
    // the RMC's 20 knots in km/h (20 × 1.852).
    EXPECT_EQ(lines(readFile(dir.path("out.dat"))).size(), 21u);
}

TEST(CliExport, WritersRunAfterTheAnalysis) {
    TempDir dir;
    const std::string ride = dir.write("ride.nmea", steadyRide(20));
    const std::string out = dir.path("speeds.dat");
    // The fixes do not move: speeds from positions are 0, the device speeds 20 knots.
    ASSERT_EQ(runProgram("velarun-cli", {"export", "--type", "dat", "-o", out, "--no-doppler", ride}).exitCode, 0);
    // Entry 5 is the sixth fix's speed. It is 0 from the unmoving positions with --no-doppler, and
    // the device's 37.040 km/h without it.
    EXPECT_EQ(lines(readFile(out))[5], " 0.000");
    ASSERT_EQ(runProgram("velarun-cli", {"export", "--type", "dat", "-o", out, ride}).exitCode, 0);
    EXPECT_EQ(lines(readFile(out))[5], "37.040");
}

TEST(CliExport, TimeRangeOnlyWhenAsked) {
    TempDir dir;
    const std::string ride = dir.write("ride.nmea", steadyRide(20));
    const std::string out = dir.path("limited.csv");
    // 2024-06-01 10:00:05 to 10:00:09 UTC.
    const std::vector<std::string> limited{"export", "--type", "csv", "-o", out, "--limits", "1717236005,1717236009"};
    auto withRange = limited;
    withRange.insert(withRange.end(), {"--time-range", ride});
    ASSERT_EQ(runProgram("velarun-cli", withRange).exitCode, 0);
    std::vector<std::string> rows = lines(readFile(out));
    // Two CSV header lines, the first being Datum:, plus five rows; the first row is the 10:00:05
    // fix.
    ASSERT_EQ(rows.size(), 2u + 5u);
    EXPECT_EQ(rows[2].substr(0, 2), "T,");
    EXPECT_NE(rows[2].find(",10,00,05.000,"), std::string::npos) << rows[2];

    auto withoutRange = limited;
    withoutRange.push_back(ride);
    ASSERT_EQ(runProgram("velarun-cli", withoutRange).exitCode, 0);
    // Without --time-range the same limits are not applied, and all 21 fixes are written.
    EXPECT_EQ(lines(readFile(out)).size(), 2u + 21u);
}

TEST(CliExport, FailuresSetTheExitCode) {
    TempDir dir;
    const std::string ride = dir.write("ride.nmea", steadyRide(3));
    // The parent directory does not exist, so the output cannot be opened.
    const std::string out = dir.path("missing/out.gpx");
    const ProgramResult result = runProgram("velarun-cli", {"export", "--type", "gpx", "-o", out, ride});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "cannot open '" + out + "' for writing!\n");
    // The dump is saved at the end and never reported, but the exit code tells.
    EXPECT_EQ(runProgram("velarun-cli", {"export", "--type", "xml", "-o", dir.path("missing/out.xml"), ride}).exitCode,
              1);
    // kml has its own command, as CliKml shows, and as an export type it only has to fail.
    EXPECT_NE(runProgram("velarun-cli", {"export", "--type", "kml", "-o", out, ride}).exitCode, 0);
}

TEST(CliKml, AnalysedPointsAsOneLine) {
    TempDir dir;
    const std::string ride = dir.write("ride.nmea", steadyRide(4));
    const std::string out = dir.path("ride.kml");
    ASSERT_EQ(runProgram("velarun-cli", {"kml", "-o", out, ride}).exitCode, 0);
    const std::string kml = readFile(out);
    // Altitude 60 m from the fix data (10 m above the geoid, which lies 50 m above the ellipsoid);
    // the first point is not analysed (no predecessor).
    EXPECT_NE(kml.find("\t      <coordinates>\r\n-3.00000000,53.50000000,60.00 -3.00000000,53.50000000,60.00 "),
              std::string::npos)
        << kml;
    // --speed-elevation puts the speed in place of the altitude: 20.00, matching the 20 knots of
    // the fixes.
    ASSERT_EQ(runProgram("velarun-cli", {"kml", "-o", out, "--speed-elevation", ride}).exitCode, 0);
    EXPECT_NE(readFile(out).find("-3.00000000,53.50000000,20.00 "), std::string::npos);
}

TEST(CliWaypoints, ListsAndConverts) {
    TempDir dir;
    // A bare list of wpt elements is read. The first has an escaped ampersand and an elevation;
    // the second has neither a name nor an elevation.
    const std::string gpx = dir.write("marks.gpx", "<wpt lat=\"52.5\" lon=\"5.25\"><ele>3</ele><name>Start &amp; "
                                                   "go</name></wpt>\n<wpt lat=\"52.6\" lon=\"5.3\"></wpt>\n");
    const std::string out = dir.path("saved.gpx");
    ProgramResult result = runProgram("velarun-cli", {"waypoints", gpx, "--to-gpx", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The listing unescapes the name, and fills a missing elevation with 0.0 and a missing name
    // with empty quotes. The written GPX escapes the name again.
    EXPECT_EQ(result.out,
              "  1   52.50000000     5.25000000      3.0 'Start & go'\n"
              "  2   52.60000000     5.30000000      0.0 ''\n");
    EXPECT_NE(readFile(out).find("    <name>Start &amp; go</name>\r\n"), std::string::npos);

    // Any other extension is read as OziExplorer.
    const std::string renamed = dir.path("marks.txt");
    std::filesystem::copy_file(gpx, renamed);
    // The same bytes under .txt go to the OziExplorer reader, which fails because its expected
    // text is absent.
    result = runProgram("velarun-cli", {"waypoints", renamed});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "OziExplorer string not found\n");

    result = runProgram("velarun-cli", {"waypoints", dir.path("absent.wpt")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "cannot open '" + dir.path("absent.wpt") + "'\n");
}

TEST(CliWaypoints, DeviceDumpConvertedByTheConsoleTool) {
    TempDir dir;
    const std::string dump = dir.path("waypoints.bin");
    std::filesystem::copy_file(std::string(VELARUN_TEST_DATA) + "/../orvosync/data/waypoints_dump.bin", dump);
    // A binary device dump is listed on stdout and also converted into a .wpt file with the dump's
    // stem, in the same directory.
    const ProgramResult result = runProgram("velarun-cli", {"waypoints", dump});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "  1   52.12345670     4.50000000      0.0 'HOME'\n"
              "  2  -33.90000000   -18.40000000      0.0 'BUOY7'\n");
    EXPECT_TRUE(std::filesystem::exists(dir.path("waypoints.wpt")));
}

TEST(CliExport, SampleSession) {
    TempDir dir;
    const std::string gpx = dir.path("sample.gpx");
    ProgramResult result = runProgram("velarun-cli", {"export", "--type", "gpx", "-o", gpx, kSample});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Read back by the program: the same points.
    const ProgramResult original = runProgram("velarun-cli", {"info", kSample});
    const ProgramResult again = runProgram("velarun-cli", {"info", gpx});
    // rfind takes the last "points: ", so only the closing total is compared and not the per-file
    // lines above it.
    const auto pointsLine = [](const std::string& info) { return info.substr(info.rfind("points: ")); };
    EXPECT_EQ(pointsLine(again.out), pointsLine(original.out));

    result = runProgram("velarun-cli", {"kml", "-o", dir.path("sample.kml"), kSample});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // One segment at 5 Hz: every fifth point, of those the analysis used.
    std::size_t expected = 0;
    // The points command prints a header and then one CSV row per point. Column 0 is the index and
    // column 11 the status, as the header checked in CliInfoTest shows.
    std::stringstream rows(runProgram("velarun-cli", {"points", kSample}).out);
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
        std::vector<std::string> columns;
        std::stringstream fields(row);
        for (std::string field; std::getline(fields, field, ',');) columns.push_back(field);
        // Makes sure columns[11] exists before it is read.
        ASSERT_GT(columns.size(), 11u) << row;
        // A point counts when its index is a multiple of 5 and its status is not 0. For example,
        // indices 0, 5 and 10 with statuses 1, 0 and 2 count two.
        if (std::stoul(columns[0]) % 5 == 0 && columns[11] != "0") ++expected;
    }
    const std::vector<std::string> kml = lines(readFile(dir.path("sample.kml")));
    // The tuples are written on the line after this exact opening tag.
    const auto opening = std::find(kml.begin(), kml.end(), "\t      <coordinates>");
    ASSERT_NE(opening, kml.end());
    ASSERT_NE(opening + 1, kml.end());
    const std::string& tuples = *(opening + 1);
    EXPECT_GT(expected, 2000u);
    // Every tuple ends with a space, as the first KML test shows, so counting spaces counts
    // tuples. The check above that expected exceeds 2000 keeps this from passing on a nearly empty
    // sample.
    EXPECT_EQ(static_cast<std::size_t>(std::count(tuples.begin(), tuples.end(), ' ')), expected);
}

}  // namespace
