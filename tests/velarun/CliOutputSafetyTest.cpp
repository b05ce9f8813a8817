// What the programs do when their output cannot be written: they say so and fail, and the file
// that was there stays.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "support/ExportSession.h"
#include "support/NmeaLines.h"
#include "support/RunProgram.h"

using namespace velarun::testing;

namespace {

namespace fs = std::filesystem;

// One fix a second from 10:00:00 at 20 knots.
std::string ride(int seconds) {
    std::string text;
    // Writes seconds + 1 fixes, each a GGA then an RMC sentence.
    for (int s = 0; s <= seconds; ++s) text += gga(10, 0, s) + rmc(10, 0, s, 20);
    return text;
}

// Runs one of the project's programs through the shell, which first runs `setup` (a redirection
// of the standard output, a file size limit), with the settings kept away from the user's.
ProgramResult runShaped(const std::string& program, const std::string& setup, const std::vector<std::string>& args) {
    // A fresh TempDir supplies the config, data and home directories, so no user settings affect
    // the run.
    TempDir home;
    // sh runs setup, then exec replaces the shell with the program. "sh" fills $0, so $@ is the
    // program followed by its arguments, and the program inherits the shell's redirections and
    // limits.
    std::vector<std::string> shellArgs = {"-c", setup + "\nexec \"$@\"", "sh", program};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return runExecutable("/bin/sh", shellArgs,
                         {"XDG_CONFIG_HOME=" + home.path("config"), "XDG_DATA_HOME=" + home.path("data"),
                          "HOME=" + home.path("home"), "LC_ALL=C", "TZ=UTC", "PATH=/usr/bin:/bin"});
}

const std::string kCli = std::string(VELARUN_BIN_DIR) + "/velarun-cli";
const std::string kFullDisk = "cannot write '/dev/full': No space left on device";

TEST(CliOutputSafety, EveryFailedWriteIsSaidAndFails) {
    // Every write to /dev/full fails with "No space left on device", and the test cannot run
    // without it.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    const std::string track = dir.write("ride.nmea", ride(60));
    const std::string waypoints = dir.write("marks.wpt",
                                            "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\n"
                                            "Reserved 3\r\n  1,HOME,52.5,4.5,0\r\n  2,BUOY,52.6,4.6,0\r\n");
    struct Case {
        std::string program;
        std::string setup;
        std::vector<std::string> args;
        int exitCode;
        std::string said;  // the last line on stderr
    };
    // toFullDisk makes the program's printed output fail. quiet discards the printed output, so
    // only the named output file fails.
    const std::string toFullDisk = "exec >/dev/full";
    const std::string quiet = "exec >/dev/null";
    const std::vector<Case> cases = {
        {kCli, toFullDisk, {"report", track}, 1, "cannot write the output: No space left on device"},
        {kCli, toFullDisk, {"points", track}, 1, "cannot write the output: No space left on device"},
        {kCli, toFullDisk, {"info", track}, 1, "cannot write the output: No space left on device"},
        {kCli, quiet, {"report", "--save", "/dev/full", track}, 1, kFullDisk},
        {kCli, quiet, {"export", "--type", "sbp", "-o", "/dev/full", track}, 1, "cannot write binary file!"},
        {kCli, quiet, {"export", "--type", "gpx", "-o", "/dev/full", track}, 1, kFullDisk},
        {kCli, quiet, {"export", "--type", "nmea", "-o", "/dev/full", track}, 1, kFullDisk},
        {kCli, quiet, {"export", "--type", "csv", "-o", "/dev/full", track}, 1, kFullDisk},
        {kCli, quiet, {"export", "--type", "dat", "-o", "/dev/full", track}, 1, kFullDisk},
        {kCli, quiet, {"export", "--type", "xml", "-o", "/dev/full", track}, 1, kFullDisk},
        {kCli,
         quiet,
         {"export", "--type", "xml", "-o", dir.path("missing/out.xml"), track},
         1,
         "cannot open '" + dir.path("missing/out.xml") + "' for writing!"},
        {kCli, quiet, {"kml", "-o", "/dev/full", track}, 1, "cannot save KML-file!"},
        {kCli, quiet, {"waypoints", waypoints, "--to-gpx", "/dev/full"}, 1, kFullDisk},
        {ORVOSYNC_PROGRAM, toFullDisk, {"-V"}, 140, "cannot write the output"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ProgramResult result = runShaped(c.program, c.setup, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        ASSERT_FALSE(result.err.empty());
        // Drops the trailing newline and keeps the text after the last remaining one. With a
        // single line, rfind gives npos and npos + 1 wraps to 0, which keeps the whole string.
        std::string err = result.err.substr(0, result.err.size() - 1);
        EXPECT_EQ(err.substr(err.rfind('\n') + 1), c.said) << result.err;
    }
    // With an empty setup, standard output goes to the captured pipe, and the same report
    // succeeds.
    EXPECT_EQ(runShaped(kCli, "", {"report", track}).exitCode, 0);  // the same run into a file is fine
}

TEST(CliOutputSafety, AWriteCutShortLeavesTheOldFile) {
    struct Case {
        std::vector<std::string> command;  // the output file follows
        std::string said;                  // before the output's name
    };
    const std::vector<Case> cases = {
        {{"export", "--type", "gpx", "-o"}, "cannot write '"},
        {{"export", "--type", "xml", "-o"}, "cannot write '"},
        {{"kml", "-o"}, "cannot save KML-file!"},
        {{"report", "--save"}, "cannot write '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.front());
        TempDir dir;
        // Six hundred seconds of fixes make every one of these outputs larger than the size limit.
        const std::string track = dir.write("ride.nmea", ride(600));
        const std::string out = dir.write("out", "the only copy");
        std::vector<std::string> args = c.command;
        args.insert(args.end(), {out, track});
        // 512-byte blocks: far less than any of these outputs.
        const ProgramResult result = runShaped(kCli, "ulimit -f 2; exec >/dev/null", args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        // A failed write must leave the earlier contents in place and no other file behind, not
        // even a partial one.
        EXPECT_EQ(readFile(out), "the only copy");
        std::set<std::string> names;
        // dir.path("") names the directory itself, so all of its entries are listed.
        for (const auto& e : fs::directory_iterator(dir.path(""))) names.insert(e.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{"out", "ride.nmea"}));
    }
}

TEST(CliOutputSafety, AConvertedDumpNeverReplacesAnotherFile) {
    TempDir dir;
    const std::string dump = dir.path("session.bin");
    fs::copy_file(std::string(VELARUN_TEST_DATA) + "/../orvosync/data/waypoints_dump.bin", dump);
    const std::string track = dir.write("session.gpx", "<gpx>the day's track</gpx>");
    // session.gpx and session-1.kml already use the stems session and session-1, so the dump goes
    // to session-2.wpt. No .wpt exists for either stem, so a stem counts as taken when a file of
    // any extension carries it.
    dir.write("session-1.kml", "an older overlay");

    const ProgramResult result = runProgram("velarun-cli", {"waypoints", dump});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readFile(track), "<gpx>the day's track</gpx>");
    EXPECT_EQ(readFile(dir.path("session-1.kml")), "an older overlay");
    EXPECT_TRUE(fs::exists(dir.path("session-2.wpt")));
    EXPECT_NE(result.err.find("waypoints converted into '" + dir.path("session-2.wpt") + "'"), std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("'BUOY7'"), std::string::npos) << result.out;
    // The converted file must match the stored expected .wpt byte for byte.
    EXPECT_EQ(readFile(dir.path("session-2.wpt")), readFile(std::string(VELARUN_TEST_DATA) +
                                                            "/../orvosync/data/waypoints_dump.expected.wpt"));
}

}  // namespace
