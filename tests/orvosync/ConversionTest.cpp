// -F conversions on the fixture files of data/ (made by data/make_fixtures.py), with the real gpsbabel.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "ToolHarness.h"
#include "orvosync/BinaryLogs.h"
#include "orvosync/OutputFile.h"

namespace orvotest {
namespace {

// Runs the orvosync tool on fixture files with -F and a type name, then compares the files it
// leaves in a temporary folder with expected fixtures. Convert passes the choice, the type, the
// input and the base name dir_/out, so every output is named out plus an extension or a part
// suffix. Out builds these names and FilesMade lists what the folder holds. Each Convert also
// checks that the code printed in the tool's output equals its exit code. FilesMade lists every
// entry of the folder, so the tests that call it read their inputs from the data folder and not
// from dir_.
class Conversion : public ::testing::Test {
protected:
    ToolRun Convert(const std::string& choice, const std::string& type, const std::string& input,
                    const std::string& gpsbabel = "gpsbabel") {
        RunOptions options;
        options.gpsbabel = gpsbabel;
        ToolRun run = RunOrvosync({choice, type, input, Out()}, options);
        EXPECT_EQ(PrintedCode(run.out), run.code);
        return run;
    }
    std::string Out(const std::string& extension = "") const { return dir_.Path("out") + extension; }
    std::vector<std::string> FilesMade() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.Path(""))) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
};

TEST_F(Conversion, SbpWithHeaderGivesNmeaTrackGpxAndKml) {
    EXPECT_EQ(Convert("-F", "SBP", DataFile("sbp_header.sbp")).code, 0);
    EXPECT_EQ(ReadText(Out(".NMEA")), ReadText(DataFile("sbp_header.expected.NMEA")));
    EXPECT_EQ(ReadText(Out(".plt")), ReadText(DataFile("sbp_header.expected.plt")));
    // Split into two tracks at the gap of more than two hours.
    EXPECT_EQ(ReadText(Out(".gpx")), ReadText(DataFile("sbp_header.expected.gpx")));
    EXPECT_NE(ReadText(Out(".kml")).find("A00000A0"), std::string::npos);
}

TEST_F(Conversion, SbpWithoutHeader) {
    // The type is given here as a file name, data.SBP, and this input starts with records rather
    // than with a 64-byte header.
    EXPECT_EQ(Convert("-F", "data.SBP", DataFile("sbp_split.sbp")).code, 0);
    EXPECT_EQ(ReadText(Out(".NMEA")), ReadText(DataFile("sbp_split.expected.NMEA")));
    EXPECT_EQ(ReadText(Out(".plt")), ReadText(DataFile("sbp_split.expected.plt")));
}

TEST_F(Conversion, OutputChoiceKeepsOnlyTheChosenFiles) {
    // The letters after F pick the outputs: G and K keep gpx and kml, and every other output of
    // the run is deleted again.
    EXPECT_EQ(Convert("-FGK", "SBP", DataFile("sbp_header.sbp")).code, 0);
    EXPECT_EQ(FilesMade(), (std::vector<std::string>{"out.gpx", "out.kml"}));  // the NMEA file was removed
    EXPECT_EQ(Convert("-FN", "SBP", DataFile("sbp_header.sbp")).code, 0);
    EXPECT_EQ(FilesMade(), (std::vector<std::string>{"out.NMEA"}));  // and old outputs are gone
    // A waypoint conversion with G keeps its gpx but leaves the out.NMEA of the previous run in
    // place; the track conversion below does remove it.
    EXPECT_EQ(Convert("-FG", "W", DataFile("waypoints_dump.bin")).code, 0);
    EXPECT_EQ(FilesMade(), (std::vector<std::string>{"out.NMEA", "out.gpx"}));
    EXPECT_EQ(Convert("-FP", "T", DataFile("track_dump.bin")).code, 0);
    EXPECT_EQ(FilesMade(), (std::vector<std::string>{"out.plt"}));  // the earlier NMEA output was replaced too
}

TEST_F(Conversion, SbpEdgeFiles) {
    const std::string headerOnly = dir_.Path("header.sbp");
    const Bytes full = ReadBytes(DataFile("sbp_header.sbp"));
    // The first 64 bytes of sbp_header.sbp are its header, so this input holds a header and no
    // records.
    WriteBytes(headerOnly, Bytes(full.begin(), full.begin() + 64));
    EXPECT_EQ(Convert("-FNP", "SBP", headerOnly).code, 0);
    EXPECT_EQ(ReadText(Out(".NMEA")), "");
    // With no records the track file still gets its header lines and a point count of 0.
    EXPECT_TRUE(ReadText(Out(".plt")).ends_with("0,2,255,GPS Track 0 ,0,0,2,8421376\r\n0       \r\n"));

    const std::string empty = dir_.Path("empty.sbp");
    WriteBytes(empty, {});
    // An empty input gives 2 for each of the three SBP-family types, and an absent one gives 140.
    // Empty T and W inputs give 147 and 145, the same codes the device reads in ListCommandsTest
    // return when the logger has no track points or no waypoints.
    EXPECT_EQ(Convert("-F", "SBP", empty).code, 2);
    EXPECT_EQ(Convert("-F", "SBN", empty).code, 2);
    EXPECT_EQ(Convert("-F", "SBPX", empty).code, 2);
    EXPECT_EQ(Convert("-F", "SBP", dir_.Path("absent.sbp")).code, 140);
    EXPECT_EQ(Convert("-F", "T", empty).code, 147);
    EXPECT_EQ(Convert("-F", "W", empty).code, 145);
}

TEST_F(Conversion, SbnSkipsBrokenFramesAndLetsGpsbabelMakeTheTrackFile) {
    EXPECT_EQ(Convert("-F", "SBN", DataFile("sbn_bad_frame.sbn")).code, 0);
    EXPECT_EQ(ReadText(Out(".NMEA")), ReadText(DataFile("sbn_bad_frame.expected.NMEA")));
    EXPECT_EQ(ReadText(Out(".plt")), ReadText(DataFile("sbn_bad_frame.expected.plt")));
    // Only one point of the GPX output is checked; the GPX prints latitude and longitude with nine
    // decimals.
    EXPECT_NE(ReadText(Out(".gpx")).find("<trkpt lat=\"42.500040000\" lon=\"-71.249900000\">"), std::string::npos);
    EXPECT_TRUE(Exists(Out(".kml")));

    // ScanSbnFile is called directly on the same bytes to count what the conversion skipped.
    const orvosync::SbnScan scan = orvosync::ScanSbnFile(ReadBytes(DataFile("sbn_bad_frame.sbn")));
    EXPECT_EQ(scan.fixes.size(), 2u);
    EXPECT_EQ(scan.badFrames, 2);  // the corrupt frame and the one cut short
}

TEST_F(Conversion, SbpSplitWritesOnePartPerTrack) {
    EXPECT_EQ(Convert("-F", "SBPX", DataFile("sbp_split.sbp")).code, 0);
    // The parts are byte ranges of the input, 0 to 64, 64 to 128 and the rest, numbered with four
    // digits from 0001.
    EXPECT_EQ(FilesMade(), (std::vector<std::string>{"out_0001.sbp", "out_0002.sbp", "out_0003.sbp"}));
    const Bytes input = ReadBytes(DataFile("sbp_split.sbp"));
    EXPECT_EQ(ReadBytes(Out("_0001.sbp")), Bytes(input.begin(), input.begin() + 64));
    EXPECT_EQ(ReadBytes(Out("_0002.sbp")), Bytes(input.begin() + 64, input.begin() + 128));
    EXPECT_EQ(ReadBytes(Out("_0003.sbp")), Bytes(input.begin() + 128, input.end()));
}

TEST_F(Conversion, SbpSplitPutsTheHeaderBeforeEveryPart) {
    EXPECT_EQ(Convert("-F", "SBPX", DataFile("sbp_header.sbp")).code, 0);
    const Bytes input = ReadBytes(DataFile("sbp_header.sbp"));
    // The first 64 bytes are the header, and each part gets a copy of it before its own records;
    // this two-track file gives only two parts.
    const Bytes header(input.begin(), input.begin() + 64);
    Bytes first = header;
    first.insert(first.end(), input.begin() + 64, input.begin() + 128);
    Bytes second = header;
    second.insert(second.end(), input.begin() + 128, input.end());
    EXPECT_EQ(ReadBytes(Out("_0001.sbp")), first);
    EXPECT_EQ(ReadBytes(Out("_0002.sbp")), second);
    EXPECT_FALSE(Exists(Out("_0003.sbp")));
}

TEST_F(Conversion, SbpSplitStopsAt513PartsWithoutLosingRecords) {
    Bytes input;
    const Bytes records = ReadBytes(DataFile("sbp_split.sbp"));
    // The first 32 bytes of the headerless sbp_split.sbp serve as one record.
    const Bytes record(records.begin(), records.begin() + 32);
    for (int i = 0; i < 515; ++i) input.insert(input.end(), record.begin(), record.end());  // every record starts a track
    const std::string file = dir_.Path("many.sbp");
    WriteBytes(file, input);
    EXPECT_EQ(Convert("-F", "SBPX", file).code, 0);
    // 515 records give parts 0001 to 0512 with one 32-byte record each, and the 3 records left
    // over all go into part 0513. Since 512 + 3 = 515, no record is dropped.
    EXPECT_EQ(ReadBytes(Out("_0512.sbp")).size(), 32u);
    EXPECT_EQ(ReadBytes(Out("_0513.sbp")).size(), 3 * 32u);
    EXPECT_FALSE(Exists(Out("_0514.sbp")));
}

TEST_F(Conversion, DeviceTrackDump) {
    EXPECT_EQ(Convert("-F", "T", DataFile("track_dump.bin")).code, 0);
    EXPECT_EQ(ReadText(Out(".plt")), ReadText(DataFile("track_dump.expected.plt")));
    EXPECT_EQ(ReadText(Out(".NMEA")), ReadText(DataFile("track_dump.expected.NMEA")));
    EXPECT_EQ(ReadText(Out(".kml")), ReadText(DataFile("track_dump.expected.kml")));
    EXPECT_TRUE(Exists(Out(".gpx")));
}

TEST_F(Conversion, WaypointDump) {
    EXPECT_EQ(Convert("-F", "W", DataFile("waypoints_dump.bin")).code, 0);
    EXPECT_EQ(ReadText(Out(".wpt")), ReadText(DataFile("waypoints_dump.expected.wpt")));
    EXPECT_EQ(ReadText(Out(".gpx")), ReadText(DataFile("waypoints_dump.expected.gpx")));
    EXPECT_NE(ReadText(Out(".kml")).find("BUOY7"), std::string::npos);
}

TEST_F(Conversion, MissingGpsbabelOnlyLeavesItsFilesOut) {
    // A gpsbabel command that cannot be run still gives code 0, and only the NMEA and plt files,
    // which the tool writes without gpsbabel, appear.
    EXPECT_EQ(Convert("-F", "T", DataFile("track_dump.bin"), "gpsbabel-not-installed").code, 0);
    EXPECT_EQ(FilesMade(), (std::vector<std::string>{"out.NMEA", "out.plt"}));
}

TEST_F(Conversion, OutputNamedLikeTheInputKeepsTheInput) {
    // The input is dir_/out with no extension, the same name the run uses as its output base, and
    // the run must leave its bytes unchanged.
    const std::string file = Out();
    WriteBytes(file, ReadBytes(DataFile("track_dump.bin")));
    RunOptions options;
    // Input and output are the same path here, which Convert cannot pass, so RunOrvosync is called
    // directly.
    EXPECT_EQ(RunOrvosync({"-FP", "T", file, file}, options).code, 0);
    EXPECT_EQ(ReadBytes(file), ReadBytes(DataFile("track_dump.bin")));
    EXPECT_EQ(ReadText(Out(".plt")), ReadText(DataFile("track_dump.expected.plt")));
}

TEST_F(Conversion, OutputsThatAreNoFilesAreNotRemoved) {
    // A pipe stands for any device: writing to it would block, so it is only checked that the
    // removal of old outputs leaves it alone and the run fails instead.
    const std::string pipe = Out(".NMEA");
    // mkfifo creates a named pipe at out.NMEA that only its owner can read and write.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(orvosync::RemoveFile(pipe));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    const std::string folder = Out(".plt");
    // The folder at out.plt cannot be replaced by the track file, so the -FP run returns 130, the
    // same code a backup to a missing folder gets, and the folder stays.
    std::filesystem::create_directory(folder);
    EXPECT_EQ(Convert("-FP", "T", DataFile("track_dump.bin")).code, 130);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace orvotest
