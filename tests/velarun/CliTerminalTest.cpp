// velarun-cli as a terminal user meets it: version, time limits in readable forms, the list of
// formats and the exit codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/NmeaLines.h"
#include "support/RunProgram.h"

using namespace velarun::testing;

namespace {

// Binary read keeps every byte, so an untouched input compares equal to the copy taken before the
// command ran.
std::string slurpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One fix a second from 2024-06-01 10:00:00 UTC (1717236000) at 20 knots.
std::string steadyRide(TempDir& dir) {
    std::string text;
    // 41 fixes at 20 knots, from 10:00:00 to 10:00:40, all within minute 0; the path of the
    // written file is returned.
    for (int s = 0; s <= 40; ++s) text += rmc(10, 0, s, 20);
    return dir.write("ride.nmea", text);
}

TEST(CliTerminal, VersionNamesTheProgramAndItsBuild) {
    const ProgramResult result = runProgram("velarun-cli", {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // rfind with start position 0 matches only at the beginning, so this checks that the output
    // starts with the program name and version.
    EXPECT_EQ(result.out.rfind("velarun-cli (Velarun V6.197) build ", 0), 0u) << result.out;
    EXPECT_EQ(result.out.back(), '\n');
    // The only newline is the last character, so the version output is a single line.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1);
}

TEST(CliTerminal, TimeLimitsInEveryFormGiveTheSameReport) {
    TempDir dir;
    const std::string ride = steadyRide(dir);
    // Runs report on the same ride with the given --limits value, so that outputs can be compared.
    const auto report = [&](const std::string& limits) {
        return runProgram("velarun-cli", {"report", "--limits", limits, ride});
    };
    // Epoch seconds 5 and 30 seconds after 10:00:00. The header prints them at minute precision.
    const ProgramResult seconds = report("1717236005,1717236030");
    ASSERT_EQ(seconds.exitCode, 0) << seconds.err;
    EXPECT_NE(seconds.out.find("\ntime limits: 10:00 - 10:00\n"), std::string::npos) << seconds.out;
    EXPECT_NE(seconds.out, runProgram("velarun-cli", {"report", ride}).out);  // the limits change the results
    // Each form names the same two instants: 12:00:05+02:00 is 10:00:05 UTC and 09:30:30-00:30 is
    // 10:00:30 UTC. Their reports must therefore match the epoch-seconds report exactly.
    for (const char* same : {"10:00:05,10:00:30", "2024-06-01T10:00:05Z,2024-06-01T10:00:30Z",
                             "2024-06-01T12:00:05+02:00,2024-06-01T09:30:30-00:30", "2024-06-01 10:00:05,10:00:30"}) {
        const ProgramResult result = report(same);
        // Only the last form contains a space, a date beside a bare clock time, and it must fail
        // with the code the later tests expect for values that do not parse.
        if (std::string(same).find(' ') != std::string::npos) {
            // A clock time and a date do not mix.
            EXPECT_EQ(result.exitCode, 105) << same;
            continue;
        }
        EXPECT_EQ(result.exitCode, 0) << same << ": " << result.err;
        EXPECT_EQ(result.out, seconds.out) << same;
    }
}

TEST(CliTerminal, TimeLimitsThatAreNoneAreRefused) {
    TempDir dir;
    const std::string ride = steadyRide(dir);
    // Refused values are reversed or equal ends, hour 25, minute 60, a date that does not exist, a
    // single value, text, epoch seconds mixed with a clock time, and an empty value.
    for (const char* bad : {"10:00:30,10:00:05", "10:00,10:00", "1717236030,1717236005", "25:00,26:00", "10:60,11:00",
                            "2024-02-30T10:00Z,2024-03-01T10:00Z", "10:00", "abc,def", "10:00,1717236030", ""}) {
        const ProgramResult result = runProgram("velarun-cli", {"report", "--limits", bad, ride});
        // Each value must fail before anything is printed, with stdout empty and the option named
        // on stderr.
        EXPECT_EQ(result.exitCode, 105) << bad;
        EXPECT_EQ(result.out, "") << bad;
        EXPECT_NE(result.err.find("--limits"), std::string::npos) << bad << ": " << result.err;
    }
}

TEST(CliTerminal, FormatsListsEveryReadableFormatOnce) {
    const ProgramResult result = runProgram("velarun-cli", {"formats"});
    ASSERT_EQ(result.exitCode, 0);
    std::istringstream lines(result.out);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) listed.push_back(line);
    // Seventeen lines, one per readable format. The listing is checked by count, then by sample
    // rows, then as one string, so a reordered or changed row also fails.
    ASSERT_EQ(listed.size(), 17u) << result.out;
    EXPECT_EQ(listed[0], ".gpx        GPX track                                  device speeds, speed errors, satellites");
    EXPECT_EQ(listed[3], ".txt .nmea  NMEA 0183 log                              device speeds, satellites");
    EXPECT_EQ(listed[10], ".tk1        TK1 logger tracks                          positions and times only");
    EXPECT_EQ(listed[16], ".log        Magellan track log                         positions and times only");
    // The whole listing, one row of the reader table a line.
    EXPECT_EQ(result.out,
              ".gpx        GPX track                                  device speeds, speed errors, satellites\n"
              ".rnx        RNX position log                           satellites\n"
              ".pos        POS solution log                           satellites\n"
              ".txt .nmea  NMEA 0183 log                              device speeds, satellites\n"
              ".sbn        SiRF binary log                            device speeds, speed errors, satellites\n"
              ".bin        compact track records (logger download)    device speeds, speed errors, satellites\n"
              ".sbp        compact track records with device header   device speeds, speed errors, satellites\n"
              ".ubx        u-blox UBX log                             device speeds, speed errors, satellites\n"
              ".ubz        u-blox packed solution records             device speeds, speed errors, satellites\n"
              ".oao        OAO logger log                             device speeds, speed errors, satellites\n"
              ".tk1        TK1 logger tracks                          positions and times only\n"
              ".tk2        TK2 logger track                           positions and times only\n"
              ".fit        FIT activity                               device speeds, satellites\n"
              ".sml        SML device log                             device speeds, satellites\n"
              ".xml        points XML or pma_xml_export dump          device speeds, speed errors, satellites\n"
              ".gpy        GPY logger log                             device speeds, speed errors, satellites\n"
              ".log        Magellan track log                         positions and times only\n");
}

// The README's table of exit codes is the one --help prints.
TEST(CliTerminal, ExitCodesInHelpAndReadmeAreTheSameTable) {
    const ProgramResult help = runProgram("velarun-cli", {"--help"});
    ASSERT_EQ(help.exitCode, 0);
    // The table starts at its heading line inside the help text.
    const std::size_t table = help.out.find("Exit codes:\n");
    ASSERT_NE(table, std::string::npos) << help.out;
    // README.md is found two folders above the test data folder set at build time.
    std::ifstream in(std::string(VELARUN_TEST_DATA) + "/../../README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    // In the README the table sits in a fenced block right after this marker line, and the block
    // ends at the next closing fence.
    const std::string begin = "<!-- exit codes: velarun-cli --help -->\n```\n";
    const std::size_t start = text.find(begin);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = text.find("```\n", start + begin.size());
    const std::string readmeTable = text.substr(start + begin.size(), end - start - begin.size());
    // Compares the README block with the same number of help characters, counted from the heading.
    EXPECT_EQ(readmeTable, help.out.substr(table, readmeTable.size()))
        << "copy the table of velarun-cli --help into README.md";
    // After the table the help holds nothing but newlines, so the table ends the help text.
    EXPECT_EQ(help.out.find_first_not_of('\n', table + readmeTable.size()), std::string::npos);
    EXPECT_NE(help.out.find("  106  no command"), std::string::npos);
    // No arguments gives 106, which the help lists as no command. The following calls check
    // further codes: a value that does not parse, two opposite flags, --save without its value,
    // and an unknown option. The test never creates f.nmea.
    EXPECT_EQ(runProgram("velarun-cli", {}).exitCode, 106);
    EXPECT_EQ(runProgram("velarun-cli", {"report", "--rows", "x", "f.nmea"}).exitCode, 105);
    EXPECT_EQ(runProgram("velarun-cli", {"report", "--gaussian", "--no-gaussian", "f.nmea"}).exitCode, 108);
    EXPECT_EQ(runProgram("velarun-cli", {"report", "f.nmea", "--save"}).exitCode, 114);
    EXPECT_EQ(runProgram("velarun-cli", {"report", "--frobnicate", "f.nmea"}).exitCode, 109);
}

// A command never writes over a file it reads, however the file is named; the file stays as it
// was and the exit code says the command failed.
TEST(CliTerminal, WritingOverAnInputIsRefused) {
    TempDir dir;
    const std::string ride = steadyRide(dir);
    const std::string original = slurpFile(ride);
    // A symbolic link gives the input a second name.
    std::filesystem::create_symlink(ride, dir.path("link.nmea"));
    const struct {
        std::vector<std::string> arguments;
        std::string target;
    } cases[] = {
        {{"export", "--type", "sbp", "-o", ride, ride}, ride},
        {{"export", "--type", "gpx", "-o", dir.path("link.nmea"), ride}, dir.path("link.nmea")},
        {{"kml", "-o", dir.path("sub/../ride.nmea"), ride}, dir.path("sub/../ride.nmea")},
        {{"report", "--save", ride, ride}, ride},
    };
    // sub must exist for sub/../ride.nmea to resolve to the input, so it is created before any
    // command runs.
    std::filesystem::create_directories(dir.path("sub"));
    for (const auto& c : cases) {
        const ProgramResult result = runProgram("velarun-cli", c.arguments);
        // Every case fails with exit code 1. The message names the target as written on the
        // command line, and the input's bytes stay as they were.
        EXPECT_EQ(result.exitCode, 1) << c.arguments[0];
        EXPECT_EQ(result.err, "cannot write '" + c.target + "': it is one of the files being read!\n");
        EXPECT_EQ(slurpFile(ride), original) << c.arguments[0];
    }
    // Bad numbers are refused like any value out of range.
    for (const char* bad : {"nan", "NaN", "-nan", "inf", "5", "x"})
        EXPECT_EQ(runProgram("velarun-cli", {"report", "--alpha-radius", bad, ride}).exitCode, 105) << bad;
    EXPECT_EQ(runProgram("velarun-cli", {"report", "--alpha-radius", "25.5", ride}).exitCode, 0);
}

}  // namespace
