/*
 * Tests writing gate setups with WriteGateFile and reading them back with ReadGateFile, the exact
 * XML that GateFileXml produces, XML and text gate files from other writers, the messages a failed
 * read posts, and the LoadGates and SaveGates dialog commands. Each read starts from
 * previousGates, so a test can tell which fields a file replaced, which it kept and which a
 * failure cleared. ScriptedUserInterface collects the messages and status texts a call posts, and
 * it supplies the files the open and save dialogs return.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/analysis/gatefiles/GateFileCommands.h"
#include "velarun/analysis/gatefiles/GateFiles.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// Each pair is read as (latitude, longitude) and stored at the same index; gatePointCount is the
// number of pairs, so gatesOf({}, ...) gives a setup with no points.
GateSetup gatesOf(const std::vector<std::pair<double, double>>& points, double trackLength, double width) {
    GateSetup gates;
    for (std::size_t k = 0; k < points.size(); ++k) {
        gates.latitude[k] = points[k].first;
        gates.longitude[k] = points[k].second;
    }
    gates.gatePointCount = static_cast<int>(points.size());
    gates.trackLength = trackLength;
    gates.gateWidth = width;
    return gates;
}

// What the document held before a file was read.
GateSetup previousGates() { return gatesOf({{1.0, 2.0}, {3.0, 4.0}}, 100.0, 20.0); }

// Binary mode keeps CR LF pairs intact, so the line-end check below sees the bytes as written.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Case fields after gates hold the values expected after the read, which for several gates
// differ from the values written.
TEST(GateFiles, EveryKindIsWrittenAndReadBack) {
    struct Case {
        const char* name;
        GateSetup gates;
        // What comes back where it differs from what was written.
        bool multipleGates;
        double trackLength;
        double width;
        double tolerance;
    };
    // The points have latitudes and longitudes of both signs, so a lost minus sign in any
    // coordinate shows up.
    const std::vector<std::pair<double, double>> six{{50.1, 8.1},        {50.1001, 8.1001}, {50.2, -8.2},
                                                     {50.2001, -8.2001}, {-50.3, 8.3},      {-50.3001, 8.3001}};
    // A negative track length, a negative width and a zero width each round trip unchanged.
    GateSetup pair = gatesOf({six[0], six[1]}, -250.0, 30.0);
    GateSetup entry = gatesOf({six[0], six[1], six[2], six[3]}, 1852.0, -20.0);
    entry.entryGate = true;
    GateSetup several = gatesOf(six, 500.0, 50.0);
    several.multipleGates = true;
    GateSetup buoys = gatesOf({six[0], six[1], six[2], six[3]}, 250.0, 0.0);
    GateSetup buoyCourseOfSix = gatesOf(six, 200.0, 0.0);
    buoyCourseOfSix.multipleGates = true;
    // The tolerance of 1e-7 matches the seven decimals of the written coordinates, as in
    // "50.1000000".
    const std::vector<Case> cases{
        {"start and finish", pair, false, -250.0, 30.0, 1e-7},
        {"with entry gate", entry, false, 1852.0, -20.0, 1e-7},
        // Several gates keep the track length and width the document had.
        {"several gates", several, true, 100.0, 20.0, 1e-12},
        {"buoy course", buoys, false, 250.0, 0.0, 1e-7},
        {"buoys on six points", buoyCourseOfSix, true, 200.0, 0.0, 1e-7},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path("gates.gtx");
        ASSERT_TRUE(WriteGateFile(path, c.gates, CCruncher()));
        // Starting from previousGates shows which fields the file overwrote: for several gates,
        // 100 and 20 come through untouched.
        GateSetup read = previousGates();
        ScriptedUserInterface ui;
        ASSERT_TRUE(ReadGateFile(path, read, ui));
        EXPECT_TRUE(ui.messages.empty());
        ASSERT_EQ(read.gatePointCount, c.gates.gatePointCount);
        for (int k = 0; k < read.gatePointCount; ++k) {
            EXPECT_NEAR(read.latitude[static_cast<std::size_t>(k)], c.gates.latitude[static_cast<std::size_t>(k)],
                        c.tolerance);
            EXPECT_NEAR(read.longitude[static_cast<std::size_t>(k)], c.gates.longitude[static_cast<std::size_t>(k)],
                        c.tolerance);
        }
        EXPECT_EQ(read.entryGate, c.gates.entryGate);
        EXPECT_EQ(read.multipleGates, c.multipleGates);
        // Exact equality holds because lengths and widths are written with one decimal, such as
        // "250.0", and so read back exactly.
        EXPECT_EQ(read.trackLength, c.trackLength);
        EXPECT_EQ(read.gateWidth, c.width);
        // Only the first line end is checked: the first '\n' must come right after the first '\r'.
        EXPECT_EQ(slurp(path).find('\n'), slurp(path).find("\r\n") + 1);  // CR LF line ends
    }
}

// With a zero width, the four buoys are written as start and finish lat_lon lists of two points
// each, with no gatewidth element.
TEST(GateFiles, BuoyCourseFileAsWritten) {
    const GateSetup buoys = gatesOf({{50.1, 8.1}, {50.2, 8.2}, {50.3, -8.3}, {-50.4, 8.4}}, 250.0, 0.0);
    const std::string xml = GateFileXml(buoys, CCruncher());
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\"?>\n"
              "<gatePositions version=\"2.0\" creator=\"Velarun V6.197 - https://velarun.org\">\n"
              "    <tracklength>250.0</tracklength>\n"
              "    <start>\n"
              "        <position lat_lon=\"50.1000000 8.1000000 50.2000000 8.2000000\" />\n"
              "    </start>\n"
              "    <finish>\n"
              "        <position lat_lon=\"50.3000000 -8.3000000 -50.4000000 8.4000000\" />\n"
              "    </finish>\n"
              "</gatePositions>\n");
}

// Only the start and finish pair is written with a corners element and handed to the hook; the
// file with an entry gate gets neither.
TEST(GateFiles, StartAndFinishPairCarriesItsCornersAndGoesToTheHook) {
    const GateSetup pair = gatesOf({{50.0, 8.0}, {50.0, 8.01}}, 500.0, 50.0);
    TempDir dir;
    std::vector<std::string> handed;
    // The hook records each path it is handed, so the test can count the calls.
    const GateSavedHook hook = [&](const std::string& path, const GateSetup&) { handed.push_back(path); };
    ASSERT_TRUE(WriteGateFile(dir.path("pair.gtx"), pair, CCruncher(), hook));
    EXPECT_NE(slurp(dir.path("pair.gtx")).find("<corners>"), std::string::npos);
    GateSetup entry = gatesOf({{50.0, 8.0}, {50.0, 8.01}, {50.001, 7.99}, {49.999, 7.99}}, 500.0, 50.0);
    entry.entryGate = true;
    ASSERT_TRUE(WriteGateFile(dir.path("entry.gtx"), entry, CCruncher(), hook));
    EXPECT_EQ(slurp(dir.path("entry.gtx")).find("<corners>"), std::string::npos);
    EXPECT_EQ(handed, std::vector<std::string>{dir.path("pair.gtx")});
}

// A Case with zero points is a rejected file; for those cases the flags are not compared.
TEST(GateFiles, XmlKindsFromOtherWriters) {
    struct Case {
        const char* name;
        std::string body;
        int points;
        bool multipleGates;
        bool entryGate;
    };
    // The blank width reads the lat_lon lists as coordinate pairs: "1 2 3 4" gives two points and
    // "5 6 x 8" gives one, so three in all. A gate count of 3 with only one gate element is
    // rejected.
    const std::vector<Case> cases{
        {"several gates with ids and a crossing id",
         "<gatePositions version=\"1.0\"><crossing-id>X7</crossing-id><multiple-gates>2</multiple-gates>"
         "<gate><gateId>11</gateId><position lat0=\"1\" lon0=\"2\" lat1=\"3\" lon1=\"4\"/></gate>"
         "<gate><position lat0=\"5\" lon0=\"6\" lat1=\"7\" lon1=\"8\"/></gate></gatePositions>",
         4, true, false},
        {"gate count that does not match",
         "<gatePositions version=\"1.0\"><multiple-gates>3</multiple-gates>"
         "<gate><position lat0=\"1\" lon0=\"2\" lat1=\"3\" lon1=\"4\"/></gate></gatePositions>",
         0, false, false},
        {"blank gate width: coordinate pairs",
         "<gatePositions version=\"1.0\"><gatewidth> </gatewidth><start><position lat_lon=\"1 2 3 4\"/></start>"
         "<finish><position lat_lon=\"5 6 x 8\"/></finish></gatePositions>",
         3, true, false},
        {"start without its longitude",
         "<gatePositions version=\"1.0\"><tracklength>500</tracklength><gatewidth>50</gatewidth>"
         "<start><position lat=\"1\"/></start><finish><position lat=\"3\" lon=\"4\"/></finish></gatePositions>",
         0, false, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateSetup gates = previousGates();
        ScriptedUserInterface ui;
        ReadGateFile(dir.write("g.gtx", c.body), gates, ui);
        EXPECT_EQ(gates.gatePointCount, c.points);
        if (c.points == 0) continue;
        EXPECT_EQ(gates.multipleGates, c.multipleGates);
        EXPECT_EQ(gates.entryGate, c.entryGate);
    }
    // Reading into a default setup shows the gate ids: 11 for the first gate and -1 for the
    // second, which has no gateId. Point 3 is lat1 and lon1 of the second gate.
    GateSetup gates;
    ScriptedUserInterface ui;
    ReadGateFile(dir.write("ids.gtx", cases[0].body), gates, ui);
    EXPECT_EQ(gates.gateIds[0], 11);
    EXPECT_EQ(gates.gateIds[1], -1);
    EXPECT_EQ(gates.crossingId, "X7");
    EXPECT_EQ(gates.latitude[3], 7.0);
    EXPECT_EQ(gates.longitude[3], 8.0);
}

// 51 pairs in each list make 102 points, more than 100: the read fails and clears the points, yet
// the track length stays at the previous 100.
TEST(GateFiles, MoreThanAHundredPointsSetNothing) {
    std::string list;
    for (int k = 0; k < 51; ++k) list += "1 2 ";
    TempDir dir;
    GateSetup gates = previousGates();
    ScriptedUserInterface ui;
    const std::string path =
        dir.write("many.gtx", "<gatePositions version=\"2.0\"><start><position lat_lon=\"" + list +
                                  "\"/></start><finish><position lat_lon=\"" + list + "\"/></finish></gatePositions>");
    EXPECT_FALSE(ReadGateFile(path, gates, ui));
    EXPECT_EQ(gates.gatePointCount, 0);
    EXPECT_EQ(gates.trackLength, 100.0);
}

// A text file holds a length line and a width line, then "longitude latitude" lines. Four point
// lines mean an entry gate. A header "N multiple" followed by N lines of four numbers gives 2N
// points.
TEST(GateFiles, TextGateFiles) {
    struct Case {
        const char* name;
        std::string text;
        int points;
        bool entryGate;
        bool multipleGates;
        double trackLength;
        double width;
    };
    // Unconverted length and width keep the previous 100 and 20, and the lone "8.3" does not add a
    // point. A failed file leaves length and width at 100 and 20 even when its own lines hold
    // other values.
    const std::vector<Case> cases{
        {"start and finish", "250\r\n30\r\n8.1 50.1\r\n8.2 50.2\r\n", 2, false, false, 250.0, 30.0},
        {"with entry gate", "500\n-40\n8.1 50.1\n8.2 50.2\n8.3 50.3\n8.4 50.4\n", 4, true, false, 500.0, -40.0},
        {"length and width that do not convert", "x\ny\n8.1 50.1\n8.2 50.2\n8.3\n", 2, false, false, 100.0, 20.0},
        {"three gates", "3 Multiple gates\n1 2 3 4\n5 6 7 8\n9 10 11 12\n", 6, false, true, 100.0, 20.0},
        {"a short gate line", "2 multiple\n1 2 3 4\n5 6 7\n", 0, false, false, 100.0, 20.0},
        {"finish missing", "500\n50\n8.1 50.1\n", 0, false, false, 100.0, 20.0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateSetup gates = previousGates();
        ScriptedUserInterface ui;
        // The read reports success exactly when points were set, and the upper-case ".GTS" still
        // takes the text reader.
        EXPECT_EQ(ReadGateFile(dir.write("g.GTS", c.text), gates, ui), c.points > 0);
        EXPECT_EQ(gates.gatePointCount, c.points);
        EXPECT_EQ(gates.trackLength, c.trackLength);
        EXPECT_EQ(gates.gateWidth, c.width);
        if (c.points == 0) continue;
        EXPECT_EQ(gates.entryGate, c.entryGate);
        EXPECT_EQ(gates.multipleGates, c.multipleGates);
    }
    // Longitude first on each line: the third gate's second point.
    GateSetup gates;
    ScriptedUserInterface ui;
    ReadGateFile(dir.write("three.gts", cases[3].text), gates, ui);
    EXPECT_EQ(gates.longitude[5], 11.0);
    EXPECT_EQ(gates.latitude[5], 12.0);
}

// XML failures are posted as messages, while a missing text file only sets a status text. Every
// failure clears the previous gates.
TEST(GateFiles, Messages) {
    TempDir dir;
    const std::string missingXml = dir.path("missing.gtx");
    const std::string missingText = dir.path("missing.gts");
    // The unclosed start element makes the XML parser fail, not the gate reader.
    const std::string broken = dir.write("broken.gtx", "<gatePositions><start></gatePositions>");
    const std::string otherRoot = dir.write("other.gtx", "<gates version=\"1.0\"/>");
    struct Case {
        std::string path;
        std::vector<std::string> messages;
        std::vector<std::string> statusTexts;
    };
    const std::vector<Case> cases{
        {missingXml, {"cannot open '" + missingXml + "'!"}, {}},
        {missingText, {}, {"cannot open '" + missingText + "'!"}},
        {otherRoot, {"cannot find 'gatePositions' in '" + otherRoot + "'!"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GateSetup gates = previousGates();
        ScriptedUserInterface ui;
        EXPECT_FALSE(ReadGateFile(c.path, gates, ui));
        EXPECT_EQ(ui.messages, c.messages);
        EXPECT_EQ(ui.statusTexts, c.statusTexts);
        EXPECT_EQ(gates.gatePointCount, 0);  // the previous gates are gone
    }
    GateSetup gates = previousGates();
    ScriptedUserInterface ui;
    // A parse error yields a single message: a first line naming the file, then the parser's text.
    EXPECT_FALSE(ReadGateFile(broken, gates, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The second line is the parser's own description.
    EXPECT_EQ(ui.messages[0].substr(0, ui.messages[0].find('\n') + 1), "error in '" + broken + "'\n");
    EXPECT_GT(ui.messages[0].size(), ui.messages[0].find('\n') + 1);
}

}  // namespace

namespace {

// Saving to a path without an extension with type 0 writes "course.gtx", which the first load case
// then reads back.
TEST(GateFileCommands, LoadAndSaveThroughTheDialogs) {
    TempDir dir;
    const GateSetup pair = gatesOf({{50.0, 8.0}, {50.0, 8.01}}, 500.0, 50.0);
    ScriptedUserInterface ui;
    ui.fileToSave = ChosenFile{dir.path("course"), 0};
    ASSERT_TRUE(SaveGates(pair, ui));
    // The first type offered in the save dialog is the XML one.
    EXPECT_EQ(ui.offeredTypes.front().patterns, "*.gtx");

    // The type chosen in the load dialog picks the reader, whatever the name.
    const std::string text = dir.write("course.txt", "250\n20\n8.1 50.1\n8.2 50.2\n");
    struct Case {
        ChosenFile chosen;
        int points;
        double trackLength;
    };
    // Type 0 reads XML. Type 1 reads course.txt as text and gives 2 points with length 250. Type 2
    // gives no points on the same file and leaves the length at 100.
    for (const Case& c :
         {Case{{dir.path("course.gtx"), 0}, 2, 500.0}, Case{{text, 1}, 2, 250.0}, Case{{text, 2}, 0, 100.0}}) {
        SCOPED_TRACE(c.chosen.path);
        GateSetup gates = previousGates();
        ScriptedUserInterface loading;
        loading.fileToOpen = c.chosen;
        EXPECT_EQ(LoadGates(gates, loading), c.points > 0);
        EXPECT_EQ(gates.gatePointCount, c.points);
        EXPECT_EQ(gates.trackLength, c.trackLength);
    }
    // Without a scripted file the open dialog counts as cancelled: LoadGates returns false and the
    // two previous points stay.
    ScriptedUserInterface cancelled;
    GateSetup untouched = previousGates();
    EXPECT_FALSE(LoadGates(untouched, cancelled));
    EXPECT_EQ(untouched.gatePointCount, 2);
    // A setup with one point is not saved, even though the dialog would offer a file.
    EXPECT_FALSE(SaveGates(gatesOf({{1.0, 2.0}}, 500.0, 50.0), ui));
}

}  // namespace
