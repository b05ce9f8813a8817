/*
 * Checks that every file writer of the program replaces its target only when the whole write
 * succeeds. A scoped FileSizeLimit cuts each writer off half-way, and the test then checks that
 * the old content is intact and that no stray file is left in the folder. Further tests drive
 * files::writeWholeFile and files::SafeFile directly: writing through a symlink, keeping
 * permissions, dropping an unfinished SafeFile, and targets that are devices, folders, missing
 * paths or a pipe without a reader.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "libs/files/SafeFile.h"
#include "support/ExportSession.h"
#include "support/FileSizeLimit.h"
#include "support/LoadHelpers.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/gatefiles/GateFiles.h"
#include "velarun/export/CoordinateFile.h"
#include "velarun/export/KmlExport.h"
#include "velarun/export/SaveResults.h"
#include "velarun/export/SegmentRanges.h"
#include "velarun/export/TrackExport.h"
#include "velarun/export/Waypoints.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

namespace fs = std::filesystem;


// Lists the names directly inside the temporary folder, not its subfolders; a leftover temporary
// file shows up as an extra name.
std::set<std::string> namesIn(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path(""))) names.insert(entry.path().filename().string());
    return names;
}

// Two gate points with a track length and width, enough input for WriteGateFile to produce a file.
GateSetup startAndFinish() {
    GateSetup gates;
    gates.latitude[0] = 50.1;
    gates.longitude[0] = 8.1;
    gates.latitude[1] = 50.1001;
    gates.longitude[1] = 8.1001;
    gates.gatePointCount = 2;
    gates.trackLength = 250.0;
    gates.gateWidth = 30.0;
    return gates;
}

std::vector<Waypoint> someWaypoints() {
    std::vector<Waypoint> waypoints;
    for (int k = 0; k < 20; ++k) waypoints.push_back({52.0 + k * 0.001, 4.0, 1.0, "BUOY " + std::to_string(k)});
    return waypoints;
}

// Every writer of the program: a write that fails half-way leaves the file that was there as it
// was and no temporary file beside it; one that succeeds replaces it.
TEST(SafeWrite, AFailedWriteKeepsTheOldFileForEveryWriter) {
    const Session session = exportSession();
    struct Case {
        std::string name;
        std::function<bool(const std::string& path)> write;
    };
    // Returns a writer that saves the track in the format picked by typeIndex through the scripted
    // file dialog. It holds session by reference, and session lives for the whole test.
    auto track = [&](int typeIndex) {
        return [&session, typeIndex](const std::string& path) {
            ScriptedUserInterface ui;
            ui.fileToSave = ChosenFile{path, typeIndex};
            return SaveTrackpoints(trackExportInput(session), ui);
        };
    };
    const std::vector<Case> cases = {
        {"sbp", track(0)},
        {"gpx", track(1)},
        {"nmea", track(2)},
        {"csv", track(3)},
        {"dat", track(4)},
        {"xml", track(5)},
        {"kml",
         [&](const std::string& path) {
             ScriptedUserInterface ui;
             return WriteKml(path, session.selectedSegments, segmentPointCounts(session), session.points.all(), {}, ui);
         }},
        {"results", [](const std::string& path) { return SaveResults(std::string(3000, 'r') + "\n", path); }},
        {"waypoints",
         [](const std::string& path) {
             ScriptedUserInterface ui;
             ui.fileToSave = ChosenFile{path, 0};
             return SaveWaypoints(someWaypoints(), ui, 0);
         }},
        {"gates", [](const std::string& path) { return WriteGateFile(path, startAndFinish(), CCruncher()); }},
        {"image coordinates",
         [](const std::string& path) {
             // Compares with Written so this writer also reports success as a bool, like the
             // others.
             return writeCoordinateFile(path, {5.25, 52.5, 1200.0}) == CoordinateWrite::Written;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under the same name elsewhere: the XML dump names its device after the file.
        TempDir reference;
        ASSERT_TRUE(c.write(reference.path("target")));
        const std::string expected = readFile(reference.path("target"));
        // At least two bytes, so the halved limit is never zero and always lies below the full
        // size.
        ASSERT_GT(expected.size(), 1u);

        TempDir dir;

        // The old content is set apart from any writer's output, so a partly written file cannot
        // pass for it.
        const std::string target = dir.write("target", "the rider's only copy");
        {
            // The limit lasts only for this block, so the later write is not cut off.
            const FileSizeLimit limit(expected.size() / 2);
            EXPECT_FALSE(c.write(target));
        }
        EXPECT_EQ(readFile(target), "the rider's only copy");
        // Only the target is left: the failed write cleaned up whatever it created beside it.
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"target"});

        ASSERT_TRUE(c.write(target));
        EXPECT_EQ(readFile(target), expected);
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"target"});
    }
}

// A write through a symlink must replace the file the link names, keep that file's 0640
// permissions and leave the link a link.
TEST(SafeWrite, ReplacesTheFileALinkNamesAndKeepsItsPermissions) {
    TempDir dir;
    const std::string file = dir.write("data.txt", "old");
    ::chmod(file.c_str(), 0640);
    fs::create_symlink("data.txt", dir.path("link.txt"));

    ASSERT_TRUE(files::writeWholeFile(dir.path("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.path("link.txt")));
    EXPECT_EQ(readFile(file), "new");
    // Masks with perms::all so only permission bits are compared; 0640 is owner read and write,
    // group read.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"data.txt", "link.txt"}));

    // Dropped unfinished: nothing changes.
    {
        // Opened and written but never committed; when it goes out of scope, neither the file nor
        // the folder may change.
        files::SafeFile unfinished;
        ASSERT_TRUE(unfinished.open(file));
        EXPECT_TRUE(unfinished.write(std::string_view("never committed")));
    }
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"data.txt", "link.txt"}));
}

TEST(SafeWrite, TargetsThatAreNoRegularFiles) {
    struct Case {
        std::string path;
        bool written;
        int error;
    };
    TempDir dir;
    fs::create_directory(dir.path("folder"));
    const std::vector<Case> cases = {
        {"/dev/null", true, 0},                    // a device is written into, never replaced
        {"/dev/full", false, ENOSPC},              // and its failure is seen
        {dir.path("folder"), false, EISDIR},       // a folder is not replaced by a file
        {dir.path("missing/file"), false, ENOENT},  // nothing is created on the way
        {"", false, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        // 100000 bytes, enough for /dev/full to report the failure. The error out-parameter stays
        // 0 on success.
        EXPECT_EQ(files::writeWholeFile(c.path, std::string(100000, 'x'), &error), c.written);
        EXPECT_EQ(error, c.error);
    }
    // /dev/null is still a character device afterwards, not a regular file put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The folder holds nothing new, not even for the missing subfolder path.
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"folder"}));
    EXPECT_TRUE(fs::is_empty(dir.path("folder")));
}

// Opening a FIFO for writing without blocking fails with ENXIO when no process reads it, so the
// call returns at once instead of hanging.
TEST(SafeWrite, APipeWithoutReaderIsRefusedAtOnce) {
    TempDir dir;
    const std::string pipe = dir.path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    int error = 0;
    EXPECT_FALSE(files::writeWholeFile(pipe, "text", &error));
    EXPECT_EQ(error, ENXIO);
    // The pipe itself is left in place, not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

}  // namespace
