/*
 * Tests reading waypoints from GPX files, from the .wpt text format, and from binary dumps that an
 * external console tool converts, and tests writing waypoints out as GPX. The WaypointFiles
 * fixture writes each file into a TempDir and calls readWaypointFile with a ScriptedUserInterface,
 * which records status texts, messages and offered file types. ReadWaypoints and SaveWaypoints go
 * through that interface's file dialog and return false when it yields no file. The OrvoDump
 * fixture places an empty executable file in a bin folder so the tool lookup succeeds. FakeTool
 * then writes the .wpt output the real tool would, so the conversion path runs without any device.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "support/ExportSession.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/export/Waypoints.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// A console tool that is never started.
class NoTool : public ProcessRunner {
public:
    // Reports no exit code, which the reader treats as a tool that could not be started (see
    // ToolFailuresAreReportedWithTheirCodeNames). Only non-dump types are read with this runner.
    std::optional<int> run(const std::string&, const std::vector<std::string>&) override { return std::nullopt; }
};

class WaypointFiles : public ::testing::Test {
protected:
    // Writes the contents to a file of that name in the temp folder and reads it as the given type
    // into the fixture's session. Returns the reader's result.
    bool read(const std::string& name, const std::string& contents, WaypointFileType type) {
        return readWaypointFile(session, dir.write(name, contents), type, ui, setup);
    }
    // Collects only the names, padding and spaces included, so a whole list can be compared in one
    // expectation.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Waypoint& w : session.waypoints) result.push_back(w.name);
        return result;
    }

    TempDir dir;
    ScriptedUserInterface ui;
    Session session;
    NoTool runner;
    ConsoleToolSetup setup{"", runner};
};

// Holds the four header lines the reader checks and nothing else, so on its own it forms a valid
// file with no waypoints.
const char* kOziHeader =
    "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2,Device N00000000,Total waypoints:  2\r\n"
    "Reserved 3\r\n";

TEST_F(WaypointFiles, GpxWaypointOnOneLine) {
    // With one waypoint the reader returns false, yet the list holds it and the status reports it.
    // A GPX name shorter than six characters is padded with spaces to six, so "A" becomes "A" plus
    // five spaces.
    EXPECT_FALSE(read("w.gpx", "<wpt lat=\"52.25\" lon=\"-4.5\"><ele>12.5</ele><name>A</name></wpt>\n",
                      WaypointFileType::Gpx));
    ASSERT_EQ(session.waypoints.size(), 1u);
    EXPECT_EQ(session.waypoints[0].latitude, 52.25);
    EXPECT_EQ(session.waypoints[0].longitude, -4.5);
    EXPECT_EQ(session.waypoints[0].altitude, 12.5);
    EXPECT_EQ(session.waypoints[0].name, "A     ");
    EXPECT_EQ(ui.statusTexts, std::vector<std::string>{"1 waypoints read"});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WaypointFiles, GpxLineRules) {
    // Matching is line-based rather than real XML parsing. A '#' line is skipped even though it
    // contains a waypoint tag, and only the first <wpt> on a line starts a waypoint.
    const std::string file =
        "<?xml version=\"1.0\"?>\n"
        "# a comment line with <wpt lat=\"1\" lon=\"1\">\n"
        "<gpx>\n"
        // Two on one line: only the first begins.
        "<wpt lat=\"1.5\" lon=\"2.5\"><name>FIRST</name></wpt><wpt lat=\"9\" lon=\"9\"><name>LOST</name></wpt>\n"
        // Case does not matter; the name is split over two lines.
        "<WPT LAT=\"3\" LON=\"4\">\n"
        "  <ELE>7</ELE>\n"
        "  <name>Split\n"
        "  Name</name>\n"
        "</wpt>\n"
        // No name at all; then a name found after an unfinished one replaces it.
        "<wpt lat=\"5\" lon=\"6\"></wpt>\n"
        "<wpt lat=\"7\" lon=\"8\"><name>\n"
        "<name>Harbour &amp; Pier</name></wpt>\n"
        "</gpx>\n";
    EXPECT_TRUE(read("w.gpx", file, WaypointFileType::Gpx));
    // "FIRST" is padded to six characters. The name split over two lines is not joined; that
    // waypoint gets the numbered default WP002 from its 1-based position. A waypoint without any
    // name element keeps an empty name. A later complete name replaces an unfinished one and has
    // &amp; decoded; at fourteen characters it needs no padding.
    EXPECT_EQ(names(), (std::vector<std::string>{"FIRST ", "WP002", "", "Harbour & Pier"}));
    ASSERT_EQ(session.waypoints.size(), 4u);
    EXPECT_EQ(session.waypoints[1].latitude, 3.0);
    EXPECT_EQ(session.waypoints[1].longitude, 4.0);
    EXPECT_EQ(session.waypoints[1].altitude, 7.0);
    EXPECT_EQ(ui.statusTexts, std::vector<std::string>{"4 waypoints read"});
}

TEST_F(WaypointFiles, OziExplorerFile) {
    const std::string file = std::string(kOziHeader) +
                             "  1,HOME,52.1234567, 4.5000000,0,3,1,0,0,65535,, 0, 0,0,12,6,0,17,0,10.0,2,,, \r\n"
                             "  2, START ,-33.9000000,-18.4000000,0,17,1\r\n"
                             "end of waypoints\r\n"
                             "  3,AFTER,1,1\r\n";
    // "All Files" reads OziExplorer whatever the extension.
    EXPECT_TRUE(read("w.txt", file, WaypointFileType::AllFiles));
    // The .wpt names are kept exactly as written, spaces included, and are never padded. Reading
    // stops at the "end of waypoints" line, so AFTER never appears.
    EXPECT_EQ(names(), (std::vector<std::string>{"HOME", " START "}));
    EXPECT_EQ(session.waypoints[1].latitude, -33.9);
    EXPECT_EQ(session.waypoints[1].longitude, -18.4);
    EXPECT_EQ(session.waypoints[1].altitude, 0.0);
}

TEST_F(WaypointFiles, OziExplorerHeaderChecks) {
    struct Case {
        std::string contents;
        std::string message;
    };
    // Each case fails at a different header check. The first two checks ignore case, since
    // "oziexplorer" and "wgs 84" pass them. A file that ends after two lines fails at the Reserved
    // check.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\n<gpx><wpt lat=\"1\" lon=\"2\"></wpt></gpx>\n", "OziExplorer string not found"},
        {"oziexplorer waypoints\nWGS 72\nReserved\nReserved\n", "WGS 84 string not found"},
        {"OziExplorer\nwgs 84\nReserved\nNot reserved\n", "Reserved string not found"},
        {"OziExplorer\nWGS 84\n", "Reserved string not found"},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        // A failed header check empties a list that was filled before. An unreadable file, in the
        // next test, leaves such a list untouched.
        session.waypoints = {Waypoint{1, 2, 3, "OLD"}};
        EXPECT_FALSE(read("w.wpt", c.contents, WaypointFileType::OziExplorer));
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.contents;
        EXPECT_TRUE(session.waypoints.empty());
    }
    ui.messages.clear();
    // A valid header followed by no data lines reports that no waypoints were found.
    EXPECT_FALSE(read("w.wpt", kOziHeader, WaypointFileType::OziExplorer));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"no waypoints found!"});
}

TEST_F(WaypointFiles, UnreadableFileKeepsTheList) {
    session.waypoints = {Waypoint{1, 2, 3, "OLD"}};
    // A file that cannot be opened makes the read return false, shows no message and keeps the old
    // list.
    EXPECT_FALSE(readWaypointFile(session, dir.path("absent.gpx"), WaypointFileType::Gpx, ui, setup));
    EXPECT_EQ(names(), std::vector<std::string>{"OLD"});
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WaypointFiles, CommandOffersTheTypesAndUsesTheChosenOne) {
    // The scripted interface has no file to open, so the dialog counts as cancelled. The four
    // types are still offered in this order.
    EXPECT_FALSE(ReadWaypoints(session, ui, setup));  // cancelled
    ASSERT_EQ(ui.offeredTypes.size(), 4u);
    EXPECT_EQ(ui.offeredTypes[0].description, "GPS Waypoint-files (*.gpx)");
    EXPECT_EQ(ui.offeredTypes[1].description, "OziExplorer (*.wpt)");
    EXPECT_EQ(ui.offeredTypes[2].description, "OV70/90 (*.bin)");
    EXPECT_EQ(ui.offeredTypes[3].description, "All Files (*.*)");
    const std::string gpx = dir.write("w.gpx", "<wpt lat=\"1\" lon=\"2\"><name>ONE</name></wpt>\n"
                                               "<wpt lat=\"3\" lon=\"4\"><name>TWO</name></wpt>\n");
    // The second ChosenFile field is the index into the offered types. Index 0 reads the file as
    // GPX. Index 3 reads it as the .wpt text format whatever its extension, so GPX contents fail
    // the first header check.
    ui.fileToOpen = ChosenFile{gpx, 0};
    EXPECT_TRUE(ReadWaypoints(session, ui, setup));
    ui.fileToOpen = ChosenFile{gpx, 3};
    EXPECT_FALSE(ReadWaypoints(session, ui, setup));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"OziExplorer string not found"});
}

TEST(SaveWaypointsTest, WritesGpxThatReadsBack) {
    TempDir dir;
    ScriptedUserInterface ui;
    const std::vector<Waypoint> waypoints{{52.1234567, 4.5, 12.0, "START & <FINISH>"}, {-33.9, -18.4, -5.25, "BUOY 7"}};
    const std::string path = dir.path("saved.gpx");
    ui.fileToSave = ChosenFile{path, 0};
    // The last argument is a Unix time, written in UTC into the metadata <time> element. The save
    // dialog offers two types, GPX first.
    ASSERT_TRUE(SaveWaypoints(waypoints, ui, 1700000000));
    ASSERT_EQ(ui.offeredTypes.size(), 2u);
    EXPECT_EQ(ui.offeredTypes[0].description, "GPS Waypoint-filenames (*.gpx)");
    // Names are XML-escaped, coordinates are written with eight decimals and elevation with one,
    // so -5.25 is written as -5.2. crlf() makes every expected line end in CR LF.
    EXPECT_EQ(readFile(path), crlf(kGpxHead +
                                   "    <time>2023-11-14T22:13:20Z</time>\n"
                                   "  </metadata>\n"
                                   "\n"
                                   "  <wpt lat=\"52.12345670\" lon=\"4.50000000\">\n"
                                   "    <ele>12.0</ele>\n"
                                   "    <name>START &amp; &lt;FINISH&gt;</name>\n"
                                   "  </wpt>\n"
                                   "  <wpt lat=\"-33.90000000\" lon=\"-18.40000000\">\n"
                                   "    <ele>-5.2</ele>\n"
                                   "    <name>BUOY 7</name>\n"
                                   "  </wpt>\n"
                                   "</gpx>\n"));

    Session session;
    NoTool runner;
    // Reading back undoes the escaping and returns 52.12345670 as 52.1234567. The elevation stays
    // -5.2, so the dropped digit is not recovered.
    EXPECT_TRUE(readWaypointFile(session, path, WaypointFileType::Gpx, ui, {"", runner}));
    ASSERT_EQ(session.waypoints.size(), 2u);
    EXPECT_EQ(session.waypoints[0].name, "START & <FINISH>");
    EXPECT_EQ(session.waypoints[0].latitude, 52.1234567);
    EXPECT_EQ(session.waypoints[1].altitude, -5.2);

    ScriptedUserInterface nothing;
    // An empty list is refused with a message before any dialog is shown.
    EXPECT_FALSE(SaveWaypoints({}, nothing, 0));
    EXPECT_EQ(nothing.messages, std::vector<std::string>{"no waypoints found!"});
    nothing.messages.clear();
    // With no fileToSave set, the dialog is cancelled and no message is shown.
    EXPECT_FALSE(SaveWaypoints(waypoints, nothing, 0));  // cancelled
    // A path inside a folder that does not exist makes the save fail without any message.
    nothing.fileToSave = ChosenFile{dir.path("missing/w.gpx"), 0};
    EXPECT_FALSE(SaveWaypoints(waypoints, nothing, 0));
    EXPECT_TRUE(nothing.messages.empty());
}

// Stands in for the console tool: records its command and writes the waypoint file it would.
class FakeTool : public ProcessRunner {
public:
    std::string program;
    std::vector<std::string> arguments;
    // nullopt stands for a tool that could not be started. Any other value is the code it exited
    // with.
    std::optional<int> exitCode = 0;
    bool writesOutput = true;
    std::string output = std::string(kOziHeader) + "  1,HOME,52.5,4.5,0\r\n  2,BUOY,52.6,4.6,0\r\n";

    std::optional<int> run(const std::string& p, const std::vector<std::string>& a) override {
        program = p;
        arguments = a;
        // Writes only on exit code 0 and only with exactly four arguments. The output goes to the
        // fourth argument, the output stem, plus ".wpt", matching the "-F W input stem" layout the
        // reader uses.
        if (exitCode == 0 && writesOutput && a.size() == 4) std::ofstream(a[3] + ".wpt", std::ios::binary) << output;
        return exitCode;
    }
};

class OrvoDump : public ::testing::Test {
protected:
    // Creates bin/orvosync as an empty executable so the reader finds the tool in the setup
    // folder. The 64-byte zero dump sits in a folder whose name has a dot, which checks that the
    // stem is cut from the file name alone.
    OrvoDump() {
        std::filesystem::create_directories(dir.path("bin"));
        tool = dir.write("bin/orvosync", "");
        ::chmod(tool.c_str(), 0755);
        std::filesystem::create_directories(dir.path("my.logs"));
        dump = dir.write("my.logs/waypoints.bin", std::string(64, '\0'));
    }

    bool read() { return readWaypointFile(session, dump, WaypointFileType::OrvoDump, ui, setup); }

    TempDir dir;
    std::string tool;
    std::string dump;
    FakeTool runner;
    // This is the folder where the tool is looked for first; PATH is tried afterwards (see
    // MissingToolFolderOrOutput).
    ConsoleToolSetup setup{dir.path("bin"), runner};
    ScriptedUserInterface ui;
    Session session;
};

TEST_F(OrvoDump, ConvertedByTheToolBesideTheProgram) {
    ASSERT_TRUE(read());
    EXPECT_EQ(runner.program, tool);
    const std::string stem = dir.path("my.logs/waypoints");
    // The output stem is the dump path without its .bin extension. The program is the full path of
    // the tool in bin.
    EXPECT_EQ(runner.arguments, (std::vector<std::string>{"-F", "W", dump, stem}));
    ASSERT_EQ(session.waypoints.size(), 2u);
    EXPECT_EQ(session.waypoints[1].name, "BUOY");
    EXPECT_TRUE(ui.messages.empty());
}

// The tool replaces every output of the name it is given; a name with any of them taken is
// passed over, and the one used is told.
TEST_F(OrvoDump, ConvertedUnderANameThatReplacesNothing) {
    // waypoints.gpx exists without any waypoints.wpt, yet the stem "waypoints" is still passed
    // over. "waypoints-1" is taken by its .wpt file, so "waypoints-2" is used. That path comes
    // back through the out parameter and is also shown as a message.
    const std::string track = dir.write("my.logs/waypoints.gpx", "the day's track");
    dir.write("my.logs/waypoints-1.wpt", "older waypoints");
    std::string converted;
    ASSERT_TRUE(readWaypointFile(session, dump, WaypointFileType::OrvoDump, ui, setup, &converted));
    const std::string stem = dir.path("my.logs/waypoints-2");
    EXPECT_EQ(runner.arguments, (std::vector<std::string>{"-F", "W", dump, stem}));
    EXPECT_EQ(converted, stem + ".wpt");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"waypoints converted into '" + stem + ".wpt'"});
    EXPECT_EQ(readFile(track), "the day's track");
    EXPECT_EQ(readFile(dir.path("my.logs/waypoints-1.wpt")), "older waypoints");
    EXPECT_EQ(session.waypoints.size(), 2u);
}

TEST_F(OrvoDump, ToolFailuresAreReportedWithTheirCodeNames) {
    // Error messages quote both paths and name the tool without its folder.
    const std::string command = "orvosync -F W \"" + dump + "\" \"" + dir.path("my.logs/waypoints") + "\"";
    // 134 has a code name. 240 falls back to UNKNOWN_ERROR. No exit code is reported as -1 with
    // CMD_ERROR, preceded by a separate "cannot start" message that names the folder.
    runner.exitCode = 134;
    EXPECT_FALSE(read());
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Error 134 during execution of '" + command + "':\nERROR_NO_DEVICE_DETECTED"});

    ui.messages.clear();
    runner.exitCode = 240;
    EXPECT_FALSE(read());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Error 240 during execution of '" + command + "':\nUNKNOWN_ERROR"});

    ui.messages.clear();
    runner.exitCode = std::nullopt;
    EXPECT_FALSE(read());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"cannot start\n'orvosync'\nin\n'" + dir.path("bin") + "'",
                                                     "Error -1 during execution of '" + command + "':\nCMD_ERROR"}));
}

TEST_F(OrvoDump, MissingToolFolderOrOutput) {
    // The tool ran but left no file.
    runner.writesOutput = false;
    // The tool succeeds but writes nothing, so the reader reports that the expected .wpt path
    // cannot be opened.
    EXPECT_FALSE(read());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot open '" + dir.path("my.logs/waypoints.wpt") + "'"});

    ui.messages.clear();
    // An empty folder in the setup is reported as a missing working directory.
    ConsoleToolSetup noFolder{"", runner};
    EXPECT_FALSE(readWaypointFile(session, dump, WaypointFileType::OrvoDump, ui, noFolder));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot get working directory path!"});

    // Neither beside the program nor on PATH.
    ui.messages.clear();
    std::filesystem::create_directories(dir.path("empty"));
    // PATH is saved here and restored right after the call, because setenv changes it for the
    // whole test process.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", dir.path("empty").c_str(), 1);
    // Both the setup folder and PATH point at an empty directory, so the tool is found nowhere.
    // The message names the folder to copy it into.
    ConsoleToolSetup elsewhere{dir.path("empty"), runner};
    const bool found = readWaypointFile(session, dump, WaypointFileType::OrvoDump, ui, elsewhere);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"'orvosync' not found!\ncopy to:\n'" + dir.path("empty") + "'"});
}

}  // namespace
