// The command line: help, version, code list, argument rules, type keywords and the result line.

#include <gtest/gtest.h>

#include "SimulatedLogger.h"
#include "ToolHarness.h"
#include "orvosync/CommandLine.h"
#include "orvosync/OutputChoice.h"
#include "orvosync/PortArgument.h"

namespace orvotest {
namespace {

using orvosync::TypeCode;

// The expected help text, byte for byte: each line starts with CR LF and the text ends with CR LF,
// so any change in spacing or line ends fails the test.
const char* const kHelp =
    "\r\nORVOSYNC_CMD -V (show utility version)"
    "\r\nORVOSYNC_CMD -H (show help message)"
    "\r\nORVOSYNC_CMD -C com -I file(get device information)"
    "\r\nORVOSYNC_CMD -C com -B file(backup data)"
    "\r\nORVOSYNC_CMD -C com -S file(restore data)"
    "\r\nORVOSYNC_CMD -C com -R [W|R|T|S] file(read waypoints,routes, tracks or settings file)"
    "\r\nORVOSYNC_CMD -C com -W [W|R|T|S] file(write waypoints,routes, tracks or settings file)"
    "\r\nORVOSYNC_CMD -C com -R SPDT file(read max history speeds in text mode)"
    "\r\nORVOSYNC_CMD -C com -R SBPH file(read SBP 64 bytes header,TruePace need this header)"
    "\r\nORVOSYNC_CMD -C com -D SPDMAX (clear history max speeds)"
    "\r\nORVOSYNC_CMD -C com -D SPDMAXAVG (clear history max avg speeds)"
    "\r\nORVOSYNC_CMD -C com -D [W|R|T|S](delete waypoints,routes, tracks or settings[back to default] )"
    "\r\nORVOSYNC_CMD -C com -V (get device version information)"
    "\r\nORVOSYNC_CMD -C com -X (connection test)"
    "\r\nORVOSYNC_CMD -F W wpt.bin output_file(convert waypoint bin files to Ozi wpt,gpx and kml files)"
    "\r\nORVOSYNC_CMD -F T trk.bin output_file(convert track or logger data bin files to *.plt, *.gpx,*.kml, *.NMEA "
    "files)"
    "\r\nORVOSYNC_CMD -F SBP data.SBP output_file(convert SBP files to *.plt, *.gpx,*.kml, *.NMEA files)"
    "\r\nORVOSYNC_CMD -F SBN data.SBN output_file(convert SBN files logged in SD cards to *.plt,*.gpx,*.kml,*.NMEA "
    "files)"
    "\r\nORVOSYNC_CMD -C com -L file (download logger data)"
    "\r\nORVOSYNC_CMD -C com -R U NULL (read device user name)"
    "\r\nORVOSYNC_CMD -C com -W U \"GPS USER NAME\" (update device user name, maximum length 13)"
    "\r\nNOTE: -F[G|K|N|P|W] G:GPX K:KML N:NMEA P:PLT W:WPT,default:all\r\n";

// No arguments, "-H" and "/h" all give the same help and exit code 0.
TEST(CommandLine, HelpWithoutArgumentsAndForHAndLowerH) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"-H"}, std::vector<std::string>{"/h"}}) {
        const ToolRun run = RunOrvosync(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, kHelp);
    }
}

// Only the second character is read, so "xV" and "-Vanything" print the same version as "-V".
TEST(CommandLine, VersionLooksOnlyAtTheSecondCharacter) {
    for (const char* arg : {"-V", "xV", "-Vanything"}) {
        const ToolRun run = RunOrvosync({arg});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "V1.65(B20081126T)\r\n");
    }
}

TEST(CommandLine, ReturnCodeListHasThirtyEntriesInTableOrder) {
    const ToolRun run = RunOrvosync({"?list"});
    EXPECT_EQ(run.code, 0);
    ASSERT_TRUE(run.out.starts_with("\r\nReturn code List:\r\nCODE [  0] :CMD_SUCCESS\r\nCODE [  1] :ERROR_PORT\r\n"));
    EXPECT_NE(run.out.find("CODE [  4] :ERROR_PARM_NUM\r\nCODE [128] :ERROR_SESSION_FAILED\r\n"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("CODE [152] :ERROR_FILE_EXIST\r\n\r\n"));
    std::size_t entries = 0;
    // Each match moves the search one past its position, so every "CODE [" is counted once; 30
    // matches means one per table entry.
    for (std::size_t at = 0; (at = run.out.find("CODE [", at)) != std::string::npos; ++at) ++entries;
    EXPECT_EQ(entries, 30u);
}

// An argument list and the code the run must end with.
struct ArgumentCase {
    std::vector<std::string> args;
    int code;
};

// None of these reach a device: every one ends in the argument checks.
TEST(CommandLine, ArgumentRulesEndWithTheirCodeInTheResultLine) {
    // The port is checked before the option count: "-C 0" alone gives 1, while "-C 1" alone gives
    // 4. A path such as COM3 counts as a bad port. A known option with an unsupported type, like
    // -R Q or -D SBN, ends in 0.
    const std::vector<ArgumentCase> cases = {
        {{"-Q"}, 3},
        {{"C"}, 3},
        {{"-F", "W", "a.bin"}, 4},
        {{"-F", "W", "a.bin", "out", "extra"}, 4},
        {{"-C"}, 4},
        {{"-C", "0", "-X"}, 1},
        {{"-C", "33", "-X"}, 1},
        {{"-C", "COM3", "-X"}, 1},
        {{"-C", "0"}, 1},
        {{"-C", "1"}, 4},
        {{"-C", "1", "-Q"}, 3},
        {{"-C", "1", "-I"}, 4},
        {{"-C", "1", "-X", "extra"}, 4},
        {{"-C", "1", "-R", "W"}, 4},
        {{"-C", "1", "-Y", "1", "2", "3"}, 4},
        {{"-C", "1", "-W", "U", "FOURTEEN CHARS"}, 3},
        {{"-C", "1", "-M", "100"}, 3},
        {{"-C", "1", "-R", "Q", "f"}, 0},
        {{"-C", "1", "-D", "SBN"}, 0},
        {{"-F", "R", "in", "out"}, 0},
        // Port 1 is in range but the tests' port list is empty: nothing to open.
        {{"-C", "1", "-X"}, 129},
    };
    for (const ArgumentCase& c : cases) {
        const ToolRun run = RunOrvosync(c.args);
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_EQ(run.code, c.code) << joined;
        // The exit code and the code printed in the result line must both equal the expected code.
        EXPECT_EQ(PrintedCode(run.out), run.code) << joined;
    }
}

// A 14-character name is rejected with code 3 before any byte reaches the logger, so the logger
// receives nothing.
TEST(CommandLine, NameOfFourteenCharactersNeverTouchesTheDevice) {
    orvosim::SimulatedLogger logger;
    const ToolRun run = RunOrvosync({"-C", logger.DevicePath(), "-W", "U", "ABCDEFGHIJKLMN"});
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(logger.Received().empty());
}

// SBPX, SBPH and SBP are found inside longer text, and SBPH also in lower case. The one-letter
// types match only as the whole upper-case argument, so "w" and "WW" give None, and so does "sbp".
TEST(CommandLine, TypeKeywords) {
    const std::vector<std::pair<std::string, TypeCode>> cases = {
        {"SBPX", TypeCode::SbpSplit},         {"xSBPXy", TypeCode::SbpSplit},   {"SPDMAXAVG", TypeCode::SpeedMaxAvg},
        {"SPDMAX", TypeCode::SpeedMax},       {"SBPH", TypeCode::SbpHeader},    {"sbph", TypeCode::SbpHeader},
        {"SBP", TypeCode::Sbp},               {"data.SBP", TypeCode::Sbp},      {"SBN", TypeCode::Sbn},
        {"SPDB", TypeCode::SpeedBinary},      {"SPDT", TypeCode::SpeedText},    {"W", TypeCode::Waypoints},
        {"R", TypeCode::Routes},              {"T", TypeCode::Tracks},          {"U", TypeCode::UserName},
        {"S", TypeCode::Settings},            {"X", TypeCode::SecondSettings}, {"w", TypeCode::None},
        {"WW", TypeCode::None},               {"sbp", TypeCode::None},          {"", TypeCode::None},
    };
    for (const auto& [argument, code] : cases) EXPECT_EQ(orvosync::ParseTypeKeyword(argument), code) << argument;
}

// The letters after -F choose formats, and with no letters all five are on.
TEST(CommandLine, OutputChoiceLetters) {
    const orvosync::OutputChoice gk = orvosync::OutputChoice::FromArgument("-FGK");
    EXPECT_TRUE(gk.gpx && gk.kml);
    EXPECT_FALSE(gk.nmea || gk.plt || gk.wpt);
    const orvosync::OutputChoice none = orvosync::OutputChoice::FromArgument("-F");
    EXPECT_TRUE(none.gpx && none.kml && none.nmea && none.plt && none.wpt);
}

// A path is returned unchanged. A number picks from the list counting from 1; past the list's end
// but within 1 to 32 it gives an empty string. Numbers outside 1 to 32, and bare names, give
// nullopt.
TEST(CommandLine, PortArgumentTakesPathsAndNumbersOfTheSortedList) {
    const std::vector<serial::PortEntry> ports = {{"ttyS0", "/dev/ttyS0", ""}, {"ttyUSB0", "/dev/ttyUSB0", ""}};
    EXPECT_EQ(orvosync::ResolvePortArgument("/dev/ttyACM3", ports), "/dev/ttyACM3");
    EXPECT_EQ(orvosync::ResolvePortArgument("2", ports), "/dev/ttyUSB0");
    EXPECT_EQ(orvosync::ResolvePortArgument("3", ports), "");
    EXPECT_EQ(orvosync::ResolvePortArgument("32", ports), "");
    EXPECT_EQ(orvosync::ResolvePortArgument("0", ports), std::nullopt);
    EXPECT_EQ(orvosync::ResolvePortArgument("33", ports), std::nullopt);
    EXPECT_EQ(orvosync::ResolvePortArgument("ttyUSB0", ports), std::nullopt);
}

// The program itself: what it prints is what it exits with.
TEST(CommandLine, ProgramExitCodeEqualsPrintedCode) {
    orvosim::SimulatedLogger logger;
    orvosim::SimulatedLogger silent;
    // The silent logger answers nothing, so its connection test ends in 134, while the normal
    // logger gives 0.
    silent.Configure([](orvosim::LoggerState&, orvosim::Faults& f) { f.silent = true; });
    const std::vector<ArgumentCase> cases = {
        {{"-Q"}, 3},
        {{"-F", "W"}, 4},
        {{"-C", "0", "-X"}, 1},
        {{"-C", "/nonexistent/tty", "-X"}, 129},
        {{"-C", logger.DevicePath(), "-X"}, 0},
        {{"-C", silent.DevicePath(), "-X"}, 134},
        {{"-F", "SBP", "/nonexistent.sbp", "/tmp/out"}, 140},
    };
    for (const ArgumentCase& c : cases) {
        // Runs the program itself, so both the process's exit status and its printed result line
        // are checked.
        const ToolRun run = RunProgram(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0];
        EXPECT_EQ(PrintedCode(run.out), c.code) << run.out;
    }
    // No arguments and "?" also exit with 0; their output is not checked here.
    EXPECT_EQ(RunProgram({}).code, 0);
    EXPECT_EQ(RunProgram({"?"}).code, 0);
}

}  // namespace
}  // namespace orvotest
