// The console tool from the program's side: finding it, running it within limits, the
// download file, the best-speed list and the waypoint file. The end-to-end cases run the real
// orvosync against its simulated logger on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SimulatedLogger.h"
#include "libs/binary/CompactRecord.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/devices/ConsoleDownload.h"
#include "velarun/platform/PosixProcessRunner.h"

namespace velarun {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedUserInterface;
using testing::TempDir;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in tool: a shell script with the given body.
std::string writeScript(const TempDir& dir, const std::string& name, const std::string& body) {
    // The script gets execute permission so the runner can start it directly through its #! line.
    const std::string path = dir.write(name, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// ConsoleToolSetup holds the tool folder, the process runner, the data folder and the run limits,
// which are a time limit and a cancel query. The limit here is 300 ms so the sleeping script is
// stopped quickly.
TEST(ConsoleToolRun, ExitCodesTimeOutsAndCancel) {
    TempDir dir;
    PosixProcessRunner runner;
    ScriptedUserInterface ui;
    ConsoleToolSetup setup{dir.path(""), runner, dir.path(""), {std::chrono::milliseconds(300), {}}};
    const std::string exits134 = writeScript(dir, "exits134", "exit 134");
    const std::string exits240 = writeScript(dir, "exits240", "exit 240");
    const std::string hangs = writeScript(dir, "hangs", "sleep 30");
    // Writes each argument followed by '|' into the file named by the first argument, so the exact
    // argument list can be read back.
    const std::string writesArgs = writeScript(dir, "writes", "printf '%s|' \"$@\" > \"$1\"");

    // Arguments arrive one by one, whatever they hold: no shell ever reads them.
    const std::string out = dir.path("args out");
    // A zero exit returns 0 and shows nothing.
    EXPECT_EQ(RunConsoleTool(writesArgs, {out, "a b", "$(touch x)", "'q'"}, setup, ui), 0);
    EXPECT_EQ(readFile(out), out + "|a b|$(touch x)|'q'|");
    EXPECT_TRUE(ui.messages.empty());

    // A nonzero exit is returned as is and reported with the tool's fixed name, the arguments as
    // given and a text for the code. 134 has its own text, while 240 falls to the unknown text.
    EXPECT_EQ(RunConsoleTool(exits134, {"-C", "/dev/ttyUSB0", "-X"}, setup, ui), 134);
    EXPECT_EQ(RunConsoleTool(exits240, {"-X"}, setup, ui), 240);
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Error 134 during execution of 'orvosync -C \"/dev/ttyUSB0\" -X':\n"
                                        "ERROR_NO_DEVICE_DETECTED",
                                        "Error 240 during execution of 'orvosync -X':\nUNKNOWN_ERROR"}));

    ui.messages.clear();
    auto started = std::chrono::steady_clock::now();
    // A run stopped at the limit returns -1. The message gives the limit in whole seconds, so 300
    // ms shows as 0.
    EXPECT_EQ(RunConsoleTool(hangs, {"-X"}, setup, ui), -1);
    // The bound is well under the script's 30 s sleep, so the process was stopped rather than
    // waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"'orvosync -X' did not finish within 0 seconds and was stopped!"});

    ui.messages.clear();
    // A cancel query that answers true stops the run with -1 and, unlike the time limit, shows no
    // message.
    setup.limits = {std::chrono::milliseconds(0), [] { return true; }};
    started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunConsoleTool(hangs, {"-X"}, setup, ui), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(ui.messages.empty());  // the person asked for it

    // A tool that cannot be started gives two messages: one naming the folder it was looked for
    // in, and the exit report with code -1.
    EXPECT_EQ(RunConsoleTool(dir.path("missing"), {"-X"}, setup, ui), -1);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"cannot start\n'orvosync'\nin\n'" + dir.path("") + "'",
                                                     "Error -1 during execution of 'orvosync -X':\nCMD_ERROR"}));
}

// moveAsideExistingFile appends underscores until it finds a free name. Older copies keep their
// names, and the file being replaced takes the next free one: log.bin goes to log.bin__ because
// log.bin_ is taken. It returns true when the path is free afterwards.
TEST(DownloadFileNames, ExistingFilesAreMovedAsideNeverOverwritten) {
    TempDir dir;
    ScriptedUserInterface ui;
    const std::string path = dir.path("log.bin");
    EXPECT_TRUE(moveAsideExistingFile(path, ui));  // nothing there
    EXPECT_TRUE(ui.messages.empty());

    dir.write("log.bin", "newest");
    dir.write("log.bin_", "older");
    EXPECT_TRUE(moveAsideExistingFile(path, ui));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(readFile(path + "_"), "older");
    EXPECT_EQ(readFile(path + "__"), "newest");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"'" + path + "'\nrenamed\n'" + path + "__'"});

    // Every free name taken: the download does not go on, and nothing is lost.
    ui.messages.clear();
    dir.write("full.bin", "keep");
    std::string name = dir.path("full.bin");
    // Each pass adds one underscore to name, creating every name from full.bin_ to full.bin with
    // 32 underscores.
    for (int i = 0; i < 32; ++i) dir.write(fs::path(name += "_").filename().string(), std::to_string(i));
    // With every name up to 32 underscores taken, the function returns false without trying longer
    // names and leaves all files as they were.
    EXPECT_FALSE(moveAsideExistingFile(dir.path("full.bin"), ui));
    EXPECT_EQ(readFile(dir.path("full.bin")), "keep");
    EXPECT_EQ(readFile(dir.path("full.bin_")), "0");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"'" + dir.path("full.bin") + "'\ncannot be renamed!"});
}

// readToolWaypointFile reads the count after "waypoints:" and sizes the list to it. Data lines
// with five fields fill the entries in order, and lines starting with "reserved" in either
// capitalisation are passed over. A shorter line stops reading, and entries not reached keep empty
// names and zero coordinates. Without a usable nonzero count it returns false and leaves the list
// empty.
TEST(ToolWaypointFile, CountLineAndDataLines) {
    const std::string header =
        "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2,Device N00000000,Total waypoints:  3\r\n"
        "Reserved 3\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool read;
        std::vector<std::string> names;
        std::vector<double> latitudes;
    };
    const Case cases[] = {
        {"fewer lines than announced", header + "  1,HOME,52.5, 4.5,0,3,1\r\n  2,BUOY789,-33.9000000,-18.4,0\r\n", true,
         {"HOME", "BUOY789", ""}, {52.5, -33.9, 0.0}},
        {"more lines than announced, reserved lines passed over",
         header + "reserved x\r\n  1,A B,1,2,0\r\n  2,C,3,4,0\r\n  3,D,5,6,0\r\n  4,E,7,8,0\r\n", true,
         {"A B", "C", "D"}, {1, 3, 5}},
        {"a line without five fields ends the list", header + "  1,A,1,2,0\r\n  2,B,3\r\n  3,C,5,6,0\r\n", true,
         {"A", "", ""}, {1, 0, 0}},
        {"no count line", "OziExplorer Waypoint File Version 1.0\r\n  1,A,1,2,0\r\n", false, {}, {}},
        // The count must leave at least 11 characters from "waypoints:" on the line.
        {"count line too short", "Total waypoints:\r\n  1,A,1,2,0\r\n", false, {}, {}},
        {"zero announced", "Total WAYPOINTS:  0\r\n  1,A,1,2,0\r\n", false, {}, {}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list starts with an entry that no case expects, so each case shows that the old
        // contents are dropped, even when reading fails.
        std::vector<Waypoint> waypoints{{9, 9, 9, "old"}};
        EXPECT_EQ(readToolWaypointFile(dir.write("w.wpt", c.text), waypoints), c.read);
        std::vector<std::string> names;
        std::vector<double> latitudes;
        for (const Waypoint& w : waypoints) {
            names.push_back(w.name);
            latitudes.push_back(w.latitude);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(latitudes, c.latitudes);
    }
    std::vector<Waypoint> none{{1, 1, 1, "x"}};
    // A missing file returns false and also empties the list.
    EXPECT_FALSE(readToolWaypointFile(dir.path("missing.wpt"), none));
    EXPECT_TRUE(none.empty());
}

// ---- end to end against the simulated logger ------------------------------------------------

class ScopedEnvironment {
public:
    // Saves the variable's previous value, if there is one, before setting it. The destructor puts
    // the old value back or removes the variable, so a change lasts only for the object's scope.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Sets up a tool folder holding a link to the real console tool, a data folder and a log folder,
// and answers the save dialog with a name that has no extension. Members are built in declaration
// order, so dir exists before setup takes paths from it, and the time-scale variable is set before
// the logger is built and before any tool run.
class ConsoleDownload : public ::testing::Test {
protected:
    ConsoleDownload() {
        fs::create_directories(dir.path("bin"));
        fs::create_directories(dir.path("data"));
        fs::create_directories(dir.path("logs"));
        fs::create_symlink(ORVOSYNC_PROGRAM, dir.path("bin/orvosync"));
        ui.fileToSave = ChosenFile{dir.path("logs/session"), 0};
    }

    // Status texts and messages show the port in double quotes.
    std::string quotedPort() const { return "\"" + logger.DevicePath() + "\""; }

    TempDir dir;
    ScopedEnvironment fast{"ORVOSYNC_TIME_SCALE", "0.1"};
    orvosim::SimulatedLogger logger;
    PosixProcessRunner runner;
    ConsoleToolSetup setup{dir.path("bin"), runner, dir.path("data"), {std::chrono::seconds(60), {}}};
    ScriptedUserInterface ui;
};

// Builds records one second apart, with latitude rising by 100 units of 10^-7 degrees each and
// speed 1000 cm/s, joined end to end as the logger stores them.
std::vector<std::uint8_t> loggerRecords(int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        CompactRecord r;
        r.satellites = 8;
        r.hdopTimes5 = 5;
        r.packedDateTime = packCompactDateTime({2024, 6, 1, 12, 0, i});
        r.latitudeE7 = 520000000 + i * 100;
        r.longitudeE7 = 45000000;
        r.speedCmPerS = 1000;
        const CompactRecordBytes encoded = encodeCompactRecord(r);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// The records lie between the logger's read and write positions, the span a download takes. The
// tool runs three times in order: detection, log download and best-speed list. The chosen name
// gains .bin, and the file already there is moved aside first.
TEST_F(ConsoleDownload, LogAndBestSpeedListFromTheLogger) {
    const std::vector<std::uint8_t> records = loggerRecords(40);
    logger.Configure([&](orvosim::LoggerState& s, orvosim::Faults&) {
        s.memory.Write(s.loggerStart, records);
        s.readPosition = s.loggerStart;
        s.writePosition = s.loggerStart + static_cast<std::uint32_t>(records.size());
    });
    dir.write("logs/session.bin", "an earlier download");

    const std::optional<std::string> file = DownloadWithConsoleTool(logger.DevicePath(), setup, ui);
    ASSERT_TRUE(file) << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_EQ(*file, dir.path("logs/session.bin"));
    EXPECT_EQ(readFile(*file), std::string(records.begin(), records.end()));
    EXPECT_EQ(readFile(dir.path("logs/session.bin_")), "an earlier download");
    const std::string speedList = dir.path("data/OrvoOutFile.txt");
    EXPECT_EQ(ui.statusTexts, (std::vector<std::string>{"orvosync -C " + quotedPort() + " -X",
                                                        "orvosync -C " + quotedPort() + " -L \"" + *file + "\"",
                                                        "orvosync -C " + quotedPort() + " -R SPDT \"" + speedList + "\""}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"'" + *file + "'\nrenamed\n'" + *file + "_'",
                                                     "best runs from Orvo-Speed-logger"}));
    EXPECT_EQ(ui.textWindows,
              (std::vector<std::string>{"Best Speed List: MAX 2S 31.2\nMAX 10S 30.1\n", "closed"}));
    const std::vector<FileType> offered{{"BIN-files (*.bin)", "*.bin"}, {"All Files (*.*)", "*.*"}};
    ASSERT_EQ(ui.offeredTypes.size(), 2u);
    EXPECT_EQ(ui.offeredTypes[0].description, offered[0].description);
    EXPECT_EQ(ui.offeredTypes[1].patterns, offered[1].patterns);
}

// A silent logger fails at detection with exit 134. A hint follows and nothing else runs, so no
// text window opens.
TEST_F(ConsoleDownload, LoggerNotAnswering) {
    logger.Configure([](orvosim::LoggerState&, orvosim::Faults& f) { f.silent = true; });
    EXPECT_FALSE(DownloadWithConsoleTool(logger.DevicePath(), setup, ui));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Error 134 during execution of 'orvosync -C " + quotedPort() +
                                                         " -X':\nERROR_NO_DEVICE_DETECTED",
                                                     "switch Orvo on and activate OrvoSync-mode!"}));
    EXPECT_TRUE(ui.textWindows.empty());
}

// With no file chosen, the download stops before any tool run and shows nothing.
TEST_F(ConsoleDownload, NothingRunsWithoutFileToolOrFolders) {
    ui.fileToSave.reset();
    EXPECT_FALSE(DownloadWithConsoleTool(logger.DevicePath(), setup, ui));
    EXPECT_TRUE(ui.messages.empty());

    ui.fileToSave = ChosenFile{dir.path("logs/session.bin"), 0};
    ConsoleToolSetup noTool{dir.path("logs"), runner, dir.path("data"), {}};
    // The search path is narrowed to the same folder, so no copy of the tool elsewhere can be
    // found.
    ScopedEnvironment path{"PATH", dir.path("logs").c_str()};
    EXPECT_FALSE(DownloadWithConsoleTool(logger.DevicePath(), noTool, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"'orvosync' not found!\ncopy to:\n'" + dir.path("logs") + "'"});

    ui.messages.clear();
    ConsoleToolSetup noDataFolder{dir.path("bin"), runner, "", {}};
    // An empty data folder is refused before any tool starts, as the empty status list confirms.
    EXPECT_FALSE(DownloadWithConsoleTool(logger.DevicePath(), noDataFolder, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot get working directory path!"});
    EXPECT_TRUE(ui.statusTexts.empty());
}

// Waypoints are read with -R W into a base name in the data folder. The tool adds .wpt, and that
// file is then parsed into the list, so 521234567 becomes 52.1234567 degrees.
TEST_F(ConsoleDownload, WaypointsFromTheLogger) {
    logger.Configure([](orvosim::LoggerState& s, orvosim::Faults&) {
        s.waypoints = {orvosim::MakeWaypoint(0, "HOME", 521234567, 45000000, 0, 3),
                       orvosim::MakeWaypoint(1, "BUOY7", -339000000, -184000000, 0, 17)};
    });
    std::vector<Waypoint> waypoints{{1, 1, 1, "old"}};
    ASSERT_TRUE(DownloadWaypointsWithConsoleTool(logger.DevicePath(), setup, waypoints, ui))
        << (ui.messages.empty() ? "" : ui.messages.back());
    ASSERT_EQ(waypoints.size(), 2u);
    EXPECT_EQ(waypoints[0].name, "HOME");
    EXPECT_DOUBLE_EQ(waypoints[0].latitude, 52.1234567);
    EXPECT_DOUBLE_EQ(waypoints[1].longitude, -18.4);
    EXPECT_EQ(ui.statusTexts.back(), "orvosync -C " + quotedPort() + " -R W \"" + dir.path("data/OrvoWayPoints") + "\"");
    EXPECT_TRUE(fs::exists(dir.path("data/OrvoWayPoints.wpt")));

    // A failed read still empties the caller's list, and the hint is the last message.
    logger.Configure([](orvosim::LoggerState&, orvosim::Faults& f) { f.silent = true; });
    EXPECT_FALSE(DownloadWaypointsWithConsoleTool(logger.DevicePath(), setup, waypoints, ui));
    EXPECT_TRUE(waypoints.empty());
    EXPECT_EQ(ui.messages.back(), "switch Orvo on and activate OrvoSync-mode!");
}

}  // namespace
}  // namespace velarun
