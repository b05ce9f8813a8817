/*
 * Tests the KML export of selected segments. WriteKml writes a fixed head and tail around one
 * coordinates list of longitude, latitude and height, and overlayPointChoice derives a step and
 * time bounds from the session. The fixture builds two segments at 5 Hz with one point rejected
 * and reads back the written file. ShowKmlOverlay writes into a data folder and asks the user
 * interface to open the result, reporting each failure as a message.
 */
#include <gtest/gtest.h>

#include "support/ExportSession.h"
#include "support/ScriptedUserInterface.h"
#include "support/SessionBuilder.h"
#include "support/TempDir.h"
#include "velarun/export/KmlExport.h"
#include "velarun/export/SegmentRanges.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// Points i = 0, 1, ... at 5 Hz on a diagonal: latitude `lat` + i/1000, longitude `lon` + i/1000,
// altitude i m, speed i knots; all analysed (status 1).
std::vector<TrackPoint> diagonal(int count, double lat, double lon, std::int64_t startMs) {
    std::vector<TrackPoint> points;
    for (int i = 0; i < count; ++i) {
        TrackPoint p{};
        p.status = 1;
        p.timeMs = startMs + 200 * i;
        p.latitude = lat + i / 1000.0;
        p.longitude = lon + i / 1000.0;
        p.altitude = i;
        // Knots converted to km/h at 1.852 km/h per knot.
        p.speed = i * 1.852;
        points.push_back(p);
    }
    return points;
}

// The fixed text before the first coordinate; the expected output has crlf applied, so the file is
// written with CRLF line ends.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Document xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
    "<name>GPS device</name>\n"
    "<visibility>1</visibility>\n"
    "<Style id=\"lineStyle\">\n"
    "  <LineStyle>\n"
    "   <color>A00000FF</color>\n"
    "    <width>3</width>\n"
    "  </LineStyle>\n"
    "</Style>\n"
    "<Folder>\n"
    "<name>Tracks</name>\n"
    "<visibility>1</visibility>\n"
    "<Folder>\n"
    "  <visibility>1</visibility>\n"
    "\t<Placemark>\n"
    "\t  <styleUrl>#lineStyle</styleUrl>\n"
    "\t  <name>Path</name>\n"
    "\t  <MultiGeometry>\n"
    "\t    <LineString>\n"
    "\t      <coordinates>\n";
const std::string kTail =
    "\n"
    "\t      </coordinates>\n"
    "\t    </LineString>\n"
    "\t  </MultiGeometry>\n"
    "\t</Placemark>\n"
    "</Folder>\n"
    "</Folder>\n"
    "</Document>\n";

class Kml : public ::testing::Test {
protected:
    Kml() {
        // Segment 0 has 12 points from kTestStart and segment 1 has three points 60 s later, both
        // from one file with a 200 ms interval.
        session = SessionBuilder()
                      .file(200)
                      .preparedSegment(diagonal(12, 50.0, 8.0, kTestStart))
                      .preparedSegment(diagonal(3, 51.0, 9.0, kTestStart + 60000))
                      .take();
        session.points[5].status = 0;  // rejected by the analysis
    }

    // Writes the selected segments with the given choice, expecting success, and returns the
    // file's text.
    std::string written(const KmlPointChoice& choice) {
        const std::string path = dir.path("track.kml");
        EXPECT_TRUE(WriteKml(path, session.selectedSegments, segmentPointCounts(session), session.points.all(), choice,
                             ui));
        return readFile(path);
    }

    TempDir dir;
    ScriptedUserInterface ui;
    Session session;
};

TEST_F(Kml, OnePointASecondOfTheAnalysedPoints) {
    // The step is the number of samples in one second, 1000 / 200 = 5; point 5 falls on a step
    // but, being rejected, is not written.
    const KmlPointChoice choice = overlayPointChoice(session);
    EXPECT_EQ(choice.step, 5);  // 5 Hz
    // Segment 0: points 0, 5 (not analysed) and 10; segment 1, shorter than the step: point 0.
    EXPECT_EQ(written(choice),
              crlf(kHead + "8.00000000,50.00000000,0.00 8.01000000,50.01000000,10.00 9.00000000,51.00000000,0.00 " +
                   kTail));
    // The speed-for-height question is asked once per write.
    EXPECT_EQ(ui.questions, std::vector<std::string>{"Use speed for elevation?"});
}

TEST_F(Kml, SpeedInKnotsAsTheHeight) {
    // Raising point 10's altitude makes the two sources differ: the output still shows 10.00, its
    // speed in knots.
    session.points[10].altitude = 123.0;
    ui.answers = {true};
    EXPECT_NE(written(overlayPointChoice(session)).find("8.01000000,50.01000000,10.00 "), std::string::npos);
}

// A choice holds the step, then the lower and upper bounds in ms, where 0 means no bound.
TEST_F(Kml, BoundsActIndependently) {
    const std::int64_t second = kTestStart + 1000;  // point 5 of segment 0
    // With the lower bound at point 5, point 4 is left out, point 6 is kept, and all of the later
    // segment 1 is kept.
    std::string text = written({1, second, 0});
    EXPECT_EQ(text.find("8.00400000,"), std::string::npos);
    EXPECT_NE(text.find("8.00600000,50.00600000,6.00 "), std::string::npos);
    EXPECT_NE(text.find("9.00200000,51.00200000,2.00 "), std::string::npos);

    // With the upper bound at point 5, points up to 4 are kept, and the rest of segment 0 and all
    // of segment 1 are dropped.
    text = written({1, 0, second});
    EXPECT_NE(text.find("8.00000000,50.00000000,0.00 "), std::string::npos);
    EXPECT_NE(text.find("8.00400000,"), std::string::npos);
    EXPECT_EQ(text.find("8.00600000,"), std::string::npos);
    EXPECT_EQ(text.find("9.00000000,"), std::string::npos);

    // Time limits of the session become the bounds of the overlay.
    session.startLimit = (kTestStart + 60000) / 1000;
    EXPECT_EQ(overlayPointChoice(session).lowerMs, kTestStart + 60000);
    EXPECT_EQ(overlayPointChoice(session).upperMs, 0);
}

TEST_F(Kml, StepOfAnUnknownIntervalIsOne) {
    // 0 means no known interval, and 2000 ms is longer than a second, so neither gives a step
    // above one.
    session.sampleIntervalMs[0] = 0;
    EXPECT_EQ(overlayPointChoice(session).step, 1);
    session.sampleIntervalMs[0] = 2000;
    EXPECT_EQ(overlayPointChoice(session).step, 1);
}

TEST_F(Kml, MissingArgumentsAndUnwritableFiles) {
    const auto counts = segmentPointCounts(session);
    // An empty path, no selected segments or no points each fail without any message.
    EXPECT_FALSE(WriteKml("", session.selectedSegments, counts, session.points.all(), {}, ui));
    EXPECT_FALSE(WriteKml(dir.path("a.kml"), {}, counts, session.points.all(), {}, ui));
    EXPECT_FALSE(WriteKml(dir.path("a.kml"), session.selectedSegments, counts, {}, {}, ui));
    EXPECT_TRUE(ui.messages.empty());
    const std::string path = dir.path("missing/a.kml");
    // A directory that does not exist gives the open error.
    EXPECT_FALSE(WriteKml(path, session.selectedSegments, counts, session.points.all(), {}, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot open '" + path + "'!"});
}

// Records the address it was given and reports that nothing could open it.
class ViewerMissing : public ScriptedUserInterface {
public:
    bool openExternally(const std::string& address) override {
        opened.push_back(address);
        return false;
    }
};

TEST_F(Kml, OverlayWritesIntoTheDataFolderAndOpensTheFile) {
    const std::string folder = dir.path("data");
    std::filesystem::create_directories(folder);
    // The file name inside the folder is fixed as VelarunExport.kml, and that path is what gets
    // handed to openExternally.
    ASSERT_TRUE(ShowKmlOverlay(session, folder, ui));
    const std::string path = dir.path("data/VelarunExport.kml");
    EXPECT_EQ(ui.opened, std::vector<std::string>{path});
    // Only the start is compared, the part of the head that the overlay's choice cannot change.
    EXPECT_EQ(readFile(path).substr(0, 40), crlf(kHead).substr(0, 40));
    EXPECT_TRUE(ui.messages.empty());

    ViewerMissing noViewer;
    EXPECT_FALSE(ShowKmlOverlay(session, folder, noViewer));
    EXPECT_EQ(noViewer.messages, std::vector<std::string>{"cannot start 'GoogleEarth'\n"});
    // A failed open does not remove the file already written.
    EXPECT_TRUE(std::filesystem::exists(path));  // written and kept

    ScriptedUserInterface noFolder;
    // Without a folder nothing is written, and the message says so.
    EXPECT_FALSE(ShowKmlOverlay(session, std::nullopt, noFolder));
    EXPECT_EQ(noFolder.messages, std::vector<std::string>{"cannot get working directory path!"});

    ScriptedUserInterface unwritable;
    EXPECT_FALSE(ShowKmlOverlay(session, dir.path("missing"), unwritable));
    EXPECT_EQ(unwritable.messages,
              (std::vector<std::string>{"cannot open '" + dir.path("missing/VelarunExport.kml") + "'!",
                                        "cannot save KML-file!"}));
    // Nothing is opened when the file could not be saved.
    EXPECT_TRUE(unwritable.opened.empty());
}

}  // namespace
