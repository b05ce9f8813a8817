/*
 * Runs the velarun-cli executable on NMEA logs written into a temporary folder and compares its
 * standard output with exact expected text. Each test builds a ride with steadyRide or from a
 * parsed scenario and calls runProgram with a command and options. It checks the exit code first,
 * showing stderr when that fails, and then checks the report, the saved file, the ranking of
 * several files or the CSV of the points command. The report tests share the fixed average lines.
 * The reference-search test requires the two search modes to print identical reports for the same
 * session.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sessiongen/ScenarioParser.h"
#include "support/GeneratedSession.h"
#include "support/NmeaLines.h"
#include "support/RunProgram.h"

using namespace velarun::testing;
namespace sg = velarun::sessiongen;

namespace {

// One fix a second from 10:00:00 at a steady speed.
std::string steadyRide(int seconds, double knots, int startMinute = 0) {
    // Writes seconds + 1 fixes, for s = 0 to seconds inclusive, and s / 60 carries whole minutes;
    // steadyRide(30, 20) gives 31 fixes from 10:00:00 to 10:00:30 at 20 knots.
    std::string text;
    for (int s = 0; s <= seconds; ++s) text += rmc(10, startMinute + s / 60, s % 60, knots);
    return text;
}

// Average lines of a table that has no rows, all zero.
const char* kEmptyAverages =
    "average[2]:   0.000km/h   0.000knots\n"
    "average[3]:   0.000km/h   0.000knots\n"
    "average[5]:   0.000km/h   0.000knots\n";
// Average lines of a table with a single 20-knot row. The averages over 2, 3 and 5 divide that row
// by 2, 3 and 5, giving 10, 6.667 and 4 knots, and 10 knots is 18.520 km/h at 1.852 km/h a knot.
const char* kAverages20Knots =
    "average[2]:  18.520km/h  10.000knots\n"
    "average[3]:  12.347km/h   6.667knots\n"
    "average[5]:   7.408km/h   4.000knots\n";

// Reads the whole file in binary mode so that carriage returns reach the CRLF comparison
// unchanged.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CliReport, OneFilePrintsTheResultsReport) {
    TempDir dir;
    const std::string path = dir.write("ride.nmea", steadyRide(30, 20));
    const ProgramResult result = runProgram("velarun-cli", {"report", path});
    // ASSERT stops the test when the run fails, and the message carries the program's stderr.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A run without problems writes nothing to stderr.
    EXPECT_EQ(result.err, "");
    // 20 knots = 10.289 m a second; runs start at the first point with a valid predecessor.
    const std::string expected =
        "Velarun V6.197\n"
        "filename: " +
        path +
        "\n"
        "altitude(s) not considered\n"
        "accumulated Doppler speeds\n"
        "cubic spline integration (10s), one run per leg\n"
        "total time: 0min, total length: 0.298km\n"
        "\nmax:\n  time        m   [knots]\n10:00:02    10.3  20.000\n" +
        kAverages20Knots + "\n100m:\n  time        m   [knots]\n10:00:11   102.9  20.000\n" + kAverages20Knots +
        "\n250m:\n  time        m   [knots]\n10:00:26   257.2  20.000\n" + kAverages20Knots +
        "\n500m:\n  time        m   [knots]\n" + kEmptyAverages + "\n1852m:\n  time        m   [knots]\n" +
        kEmptyAverages + "\n2s:\n  time        m   [knots]\n10:00:03    20.6  20.000\n" + kAverages20Knots +
        "\n10s:\n  time        m   [knots]\n10:00:12   102.9  20.000\n" + kAverages20Knots +
        "\n30min:\n  time        m   [knots]\n" + kEmptyAverages + "\n1hour:\n  time        m   [knots]\n" +
        kEmptyAverages + "\nalpha 500/50m:\n  time        m   [knots]\n" + kEmptyAverages;
    // Worked at 10.289 m a second, the total is 29 intervals, 298.4 m, because the first fix
    // starts nothing. The 100m row needs 10 intervals, 102.9 m ending 10:00:11, and 250m needs 25
    // intervals, 257.2 m ending 10:00:26. The 500m, 1852m, 30min, 1hour and alpha tables stay
    // empty because the ride lasts 30 seconds and covers under 300 m.
    EXPECT_EQ(result.out, expected);
}

TEST(CliReport, SaveWritesTheSameTextWithCrLf) {
    TempDir dir;
    const std::string path = dir.write("ride.nmea", steadyRide(30, 20));
    const std::string saved = dir.path("ranking.txt");
    // Options come before the input path. --unit kmh puts 37.040 (20 knots × 1.852) in the speed
    // column, as the row checked below shows.
    const ProgramResult result = runProgram("velarun-cli", {"report", "--unit", "kmh", "--save", saved, path});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string withCrLf;
    // Builds the expected file by turning every newline of stdout into CRLF; the saved file must
    // equal it byte for byte.
    for (char c : result.out) withCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(slurp(saved), withCrLf);
    EXPECT_NE(result.out.find("10:00:02    10.3  37.040\n"), std::string::npos);
}

TEST(CliReport, SeveralFilesPrintTheRanking) {
    TempDir dir;
    const std::string slow = dir.write("slow.nmea", steadyRide(30, 20));
    const std::string fast = dir.write("fast.nmea", steadyRide(30, 25));
    const ProgramResult result =
        runProgram("velarun-cli", {"report", "--category", "1", "--ranking-averages", "1", slow, fast});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With more than one input only the ranking is printed, fastest first, with each file named
    // without its extension. 25 knots is 46.300 km/h and 20 knots is 37.040 km/h.
    const std::string expected =
        "\n*** ranking (fastest speed) ***\n"
        "rank filename                                        [km/h]   [knots]\n"
        "  1  fast                                            46.300   25.000\n"
        "  2  slow                                            37.040   20.000\n";
    EXPECT_EQ(result.out, expected);
}

TEST(CliReport, OptionsOverrideTheAutomaticSettings) {
    TempDir dir;
    const std::string path = dir.write("ride.nmea", steadyRide(30, 20));
    const ProgramResult result =
        runProgram("velarun-cli",
                   {"report", "--no-doppler", "--projected", "--interpolate", "--no-leg", "--altitude", "--integration",
                    "1", "--request", "6", "--rows", "2", "--limits", "1717236001,1717236020", path});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string header =
        "Velarun V6.197\n"
        "filename: " +
        path +
        "\n"
        "projected (straight) speeds\n"
        "trapezoidal integration (2/10s), linear interpolation, \n"
        "time limits: 10:00 - 10:00\n";
    // Only the start of the output is compared. The header must show each override: no Doppler
    // line, the projected and interpolation lines, and time limits from epoch seconds 1 and 20
    // seconds after 10:00:00, printed at minute precision.
    EXPECT_EQ(result.out.substr(0, header.size()), header);
    // With --request 6 the report has a 1000m table whose middle column is headed s instead of m.
    EXPECT_NE(result.out.find("\n1000m:\n  time        s   [knots]\n"), std::string::npos);
}

TEST(CliReport, BadOptionsAreRefused) {
    TempDir dir;
    const std::string path = dir.write("ride.nmea", steadyRide(5, 20));
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"--request", "1"}, {"--request", "2,x"}, {"--integration", "4"}, {"--unit", "ms"}, {"--limits", "5"}}) {
        // Each bad option pair goes between the command and the path. Any nonzero exit passes, and
        // the pair is printed when one does not.
        std::vector<std::string> arguments{"report"};
        arguments.insert(arguments.end(), bad.begin(), bad.end());
        arguments.push_back(path);
        EXPECT_NE(runProgram("velarun-cli", arguments).exitCode, 0) << bad[0] << " " << bad[1];
    }
}

// Reaches and jibes at 5 Hz with noise: runs of every kind, alpha runs included.
const char* kJibingSession = R"(rate 5
seed 3
noise 0.3 speednoise 0.1
run speed 6 to 14 heading 80 for 10
repeat 3
  run speed 14 for 20
  turn radius 15 angle 180 speed 7
  run speed 7 to 14 for 8
end
)";

TEST(CliReport, TheReferenceSearchPrintsTheSameReport) {
    TempDir dir;
    sg::Scenario scenario;
    std::string error;
    // The scenario must parse before a session can be generated from it; otherwise error holds the
    // parser's message.
    ASSERT_TRUE(sg::parseScenario(kJibingSession, scenario, error)) << error;
    const std::string path = generateSession(scenario, dir, "jibes.nmea").path;
    // An empty path means no session file was generated.
    ASSERT_FALSE(path.empty());
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"--projected", "--interpolate"}, {"--no-doppler", "--projected"}, {"--integration", "2", "--no-leg"}};
    for (const std::vector<std::string>& options : optionSets) {
        std::vector<std::string> arguments{"report", "--request", "all"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(path);
        const ProgramResult fast = runProgram("velarun-cli", arguments);
        // Inserts --reference-search just before the input path, so the two runs differ only in
        // that option.
        arguments.insert(arguments.end() - 1, "--reference-search");
        const ProgramResult reference = runProgram("velarun-cli", arguments);
        ASSERT_EQ(fast.exitCode, 0) << fast.err;
        ASSERT_EQ(reference.exitCode, 0) << reference.err;
        // Keeps the comparison from passing on two empty reports: the fast run's alpha table must
        // have a row starting at 10:.
        EXPECT_NE(fast.out.find("alpha 500/50m:\n  time        m   [knots]\n10:"), std::string::npos);
        EXPECT_EQ(fast.out, reference.out) << (options.empty() ? "" : options[0]);
    }
}

TEST(CliPoints, CarriesTheAnalysisFields) {
    TempDir dir;
    // Four fixes, from 10:00:00 to 10:00:03, so the CSV has four data rows.
    const std::string path = dir.write("ride.nmea", steadyRide(3, 20));
    const ProgramResult result = runProgram("velarun-cli", {"points", path});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    // The first line is the CSV header and is skipped.
    std::getline(lines, line);  // header
    std::vector<std::string> statuses;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream csv(line);
        std::string field;
        while (std::getline(csv, field, ',')) fields.push_back(field);
        // Every data row must split into 15 comma-separated fields. Fields 11, 12 and 13 are
        // joined with slashes, and the middle one, 37.039999999999999, is 20 knots × 1.852 printed
        // to 17 significant digits.
        ASSERT_EQ(fields.size(), 15u);
        statuses.push_back(fields[11] + "/" + fields[12] + "/" + fields[13]);
    }
    // Device speeds: the first point is never used, the second starts the segment.
    EXPECT_EQ(statuses, (std::vector<std::string>{"0/37.039999999999999/0", "7/37.039999999999999/1",
                                                  "1/37.039999999999999/1", "1/37.039999999999999/1"}));
}

}  // namespace
