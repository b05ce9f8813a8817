/*
 * Exercises the GPX reader with small documents built from string helpers. gpx wraps content in
 * the root element, track and segment wrap their children, and point and timed make a trkpt with
 * default coordinates. Each test loads the text through the FileLoadTest fixture and inspects the
 * points, messages and file flags left in the session. The table tests reload a single point per
 * case and read one field through a pointer to member, so the expected values show which element
 * names the reader prefers when several give the same value. Each load replaces the points of the
 * one before, and a failing load leaves none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FileLoadTest.h"
#include "support/MessagePaths.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/model/UtcTime.h"

namespace velarun {
namespace {

using testing::withPath;
using Messages = std::vector<std::string>;

std::string gpx(const std::string& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\">\n" + content + "</gpx>\n";
}

// The default coordinates 52.5 and 4.25 are what the latitude and longitude cases expect from a
// point with no children.
std::string point(const std::string& children, const char* lat = "52.5", const char* lon = "4.25") {
    return std::string("<trkpt lat=\"") + lat + "\" lon=\"" + lon + "\">" + children + "</trkpt>\n";
}

// The time element comes first, so more children can follow it inside the same point.
std::string timed(const char* time, const std::string& more = "") {
    return point(std::string("<time>") + time + "</time>" + more);
}

std::string segment(const std::string& points) { return "<trkseg>\n" + points + "</trkseg>\n"; }
std::string track(const std::string& content) { return "<trk>\n" + content + "</trk>\n"; }

// Milliseconds since the epoch in UTC, built from utcSeconds; for example 2024-06-01 10:00:30 plus
// 456 ms is what the time case expects from the text "10:00:30.456Z".
std::int64_t utcMs(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return utcSeconds(y, mo, d, h, mi, s) * 1000 + ms;
}

class GpxReaderTest : public testing::FileLoadTest {
protected:
    bool load(const std::string& contents) { return FileLoadTest::load("track.gpx", contents); }
    // A file with one point with these children.
    const TrackPoint& loadPoint(const std::string& children) {
        // Messages are cleared first so that only this load's messages decide the emptiness check
        // below.
        ui.messages.clear();
        EXPECT_TRUE(load(gpx(track(segment(point(children)))))) << children;
        EXPECT_TRUE(ui.messages.empty()) << children;
        // The reference points into the session and is only meaningful until the next load
        // replaces its points.
        return session.points[0];
    }
};

// Speeds from speed and from the extension elements are stored times 3.6, while dplr is stored as
// given: 5 in speed gives 18.0, and 5 in dplr gives 5.0.
TEST_F(GpxReaderTest, ReadsThePointValuesLaterTableEntriesWinning) {
    struct Case {
        const char* children;
        double TrackPoint::*field;
        double expected;
    };
    // Read from the cases, speed yields to dplr and to any extension speed, ns3 yields to gpxdata,
    // and gpxdata yields to gpxtpx, whether the element sits directly in extensions or inside
    // TrackPointExtension; cog yields to course, and course yields to gpxtpx:course. With two ele
    // elements the first counts, comments and surrounding whitespace are skipped, CDATA text is
    // read, and text that is no number stores 0.
    const Case cases[] = {
        {"", &TrackPoint::latitude, 52.5},
        {"", &TrackPoint::longitude, 4.25},
        {"<speed>5</speed>", &TrackPoint::groundSpeed, 18.0},
        {"<dplr>5</dplr>", &TrackPoint::groundSpeed, 5.0},
        {"<dplr>7</dplr><speed>5</speed>", &TrackPoint::groundSpeed, 7.0},
        {"<speed>1</speed><extensions><gpxdata:speed>5</gpxdata:speed></extensions>", &TrackPoint::groundSpeed, 18.0},
        {"<extensions><ns3:speed>2</ns3:speed><gpxtpx:speed>3</gpxtpx:speed></extensions>", &TrackPoint::groundSpeed,
         3 * 3.6},
        {"<extensions><gpxdata:speed>1</gpxdata:speed><gpxtpx:TrackPointExtension><gpxtpx:speed>4</gpxtpx:speed>"
         "</gpxtpx:TrackPointExtension></extensions>",
         &TrackPoint::groundSpeed, 4 * 3.6},
        {"<extensions><gpxtpx:TrackPointExtension><ns3:speed>2</ns3:speed><gpxdata:speed>6</gpxdata:speed>"
         "</gpxtpx:TrackPointExtension></extensions>",
         &TrackPoint::groundSpeed, 6 * 3.6},
        // Only the first element of a name counts, even when it holds no number.
        {"<extensions><gpxdata:speed>x</gpxdata:speed><ns3:speed>2</ns3:speed></extensions>",
         &TrackPoint::groundSpeed, 0.0},
        {"<course>20</course><cog>10</cog>", &TrackPoint::course, 20.0},
        {"<cog>10</cog>", &TrackPoint::course, 10.0},
        {"<course>20</course><extensions><gpxtpx:TrackPointExtension><gpxtpx:course>90</gpxtpx:course>"
         "</gpxtpx:TrackPointExtension></extensions>",
         &TrackPoint::course, 90.0},
        {"<ele>12.5</ele><ele>99</ele>", &TrackPoint::altitude, 12.5},
        {"<ele> <!-- a comment --> 7 </ele>", &TrackPoint::altitude, 7.0},
        {"<ele><![CDATA[8.5]]></ele>", &TrackPoint::altitude, 8.5},
        {"<ele>abc</ele>", &TrackPoint::altitude, 0.0},
        {"<sdop>0.5</sdop>", &TrackPoint::speedAccuracy, 0.5},
        {"<hdop>1.2</hdop><vdop>2.5</vdop><pdop>3</pdop>", &TrackPoint::hdop, 1.2},
        {"<hdop>1.2</hdop><vdop>2.5</vdop><pdop>3</pdop>", &TrackPoint::vdop, 2.5},
        {"<hdop>1.2</hdop><vdop>2.5</vdop><pdop>3</pdop>", &TrackPoint::pdop, 3.0},
        // Elements deeper than the point's own children are not its values.
        {"<foo><speed>5</speed></foo>", &TrackPoint::groundSpeed, 0.0},
    };
    // c.field selects the member each case checks, so one loop covers position, speed, course,
    // altitude and the dop values.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(loadPoint(c.children).*c.field, c.expected) << c.children;
}

// The fix text maps to scores: "2" gives 32, "3d" gives 33, "1" stays 1 and "none" gives 0, while
// a point with no fix element gets 33; with both sats and sat present, sats gives the count.
TEST_F(GpxReaderTest, ReadsSatellitesFixAndTime) {
    struct Case {
        const char* children;
        std::int32_t TrackPoint::*field;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"<sat>7</sat>", &TrackPoint::satsUsed, 7},
        {"<sats>9</sats><sat>1</sat>", &TrackPoint::satsUsed, 9},
        {"<fix>2</fix>", &TrackPoint::fixScore, 32},
        {"<fix>3d</fix>", &TrackPoint::fixScore, 33},
        {"<fix>1</fix>", &TrackPoint::fixScore, 1},
        {"<fix>none</fix>", &TrackPoint::fixScore, 0},
        {"", &TrackPoint::fixScore, 33},
    };
    for (const Case& c : cases) EXPECT_EQ(loadPoint(c.children).*c.field, c.expected) << c.children;
    // The fraction .456 of the time text survives as 456 ms.
    EXPECT_EQ(loadPoint("<time>2024-06-01T10:00:30.456Z</time>").timeMs, utcMs(2024, 6, 1, 10, 0, 30, 456));
}

// A zero sat leaves the satellite mask clear, while a zero sats still sets bit 0x04. Any sdop sets
// the file's speed-accuracy flag, but the session-wide flag only follows a nonzero sdop such as
// 0.4. Each of the four speed element kinds sets hasDeviceSpeed.
TEST_F(GpxReaderTest, SetsTheFileFlagsOfTheValuesItMet) {
    struct Case {
        const char* children;
        // Only gsaMask and the four has-flags are compared, so the first and third numbers of each
        // initialiser stay 0.
        FileDataFlags expected;
        bool documentSpeedAccuracy;
    };
    const Case cases[] = {
        {"", {}, false},
        {"<sat>0</sat>", {}, false},
        {"<sat>3</sat>", {0, 0x04, 0, false, false, false, false}, false},
        {"<sats>0</sats>", {0, 0x04, 0, false, false, false, false}, false},
        {"<hdop>1</hdop>", {0, 0, 0, true, false, false, false}, false},
        {"<sdop>0</sdop>", {0, 0, 0, false, true, false, false}, false},
        {"<sdop>0.4</sdop>", {0, 0, 0, false, true, false, false}, true},
        {"<speed>1</speed>", {0, 0, 0, false, false, true, false}, false},
        {"<dplr>1</dplr>", {0, 0, 0, false, false, true, false}, false},
        {"<extensions><gpxdata:speed>1</gpxdata:speed></extensions>", {0, 0, 0, false, false, true, false}, false},
        {"<extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>1</gpxtpx:speed></gpxtpx:TrackPointExtension>"
         "</extensions>",
         {0, 0, 0, false, false, true, false},
         false},
        {"<fix>3</fix>", {0, 0, 0, false, false, false, true}, false},
    };
    for (const Case& c : cases) {
        loadPoint(c.children);
        // The one loaded file is index 0.
        const FileDataFlags& flags = session.fileFlags[0];
        EXPECT_EQ(flags.gsaMask, c.expected.gsaMask) << c.children;
        EXPECT_EQ(flags.hasHdop, c.expected.hasHdop) << c.children;
        EXPECT_EQ(flags.hasSpeedAccuracy, c.expected.hasSpeedAccuracy) << c.children;
        EXPECT_EQ(flags.hasDeviceSpeed, c.expected.hasDeviceSpeed) << c.children;
        EXPECT_EQ(flags.hasFixStatus, c.expected.hasFixStatus) << c.children;
        EXPECT_EQ(session.hasSpeedAccuracy, c.documentSpeedAccuracy) << c.children;
    }
}

// Until a fix element has been met, points get 33; after the first one, a point without its own
// fix gets 0, as points 0, 1 and 2 show with 33, 32 and 0.
TEST_F(GpxReaderTest, DefaultFixScoreStopsWithTheFirstFixElementOfTheFile) {
    ASSERT_TRUE(load(gpx(track(segment(timed("2024-06-01T10:00:00Z") + timed("2024-06-01T10:00:01Z", "<fix>2</fix>") +
                                       timed("2024-06-01T10:00:02Z"))))));
    EXPECT_EQ(session.points[0].fixScore, 33);
    EXPECT_EQ(session.points[1].fixScore, 32);
    EXPECT_EQ(session.points[2].fixScore, 0);
}

TEST_F(GpxReaderTest, BuildsTracksAndNamedSegments) {
    // The first track holds an empty segment, two names of which the first is kept even though it
    // follows segments, and a segment crossing midnight whose name therefore shows the end date
    // too.
    const std::string first = track(segment(timed("2024-06-01T10:00:14.999Z") + timed("2024-06-01T10:00:16Z")) +
                                    segment("") + "<name>Morning</name><name>Other</name>" +
                                    segment(timed("2024-06-01T23:59:59Z") + timed("2024-06-02T00:00:01Z") +
                                            timed("2024-06-02T00:00:02Z")));
    // Points outside a segment and segments outside a track are not read.
    const std::string stray = point("") + segment(point("")) + "<metadata>" + track(segment(point(""))) + "</metadata>";
    // An empty name counts as none and gives the "no trackname found" text.
    const std::string second = track("<name></name>" + segment(timed("2024-06-01T10:00:59.9996Z") +
                                                               timed("2024-06-01T10:01:30Z")));
    ASSERT_TRUE(load(gpx(first + stray + second)));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(session.trackInfos.size(), 2u);
    EXPECT_EQ(session.trackInfos[0].text, "Morning");
    EXPECT_EQ(session.trackInfos[1].text, "no trackname found");
    // A track keeps the index of the file it came from, 0 here since only one file is loaded.
    EXPECT_EQ(session.trackInfos[1].fileIndex, 0);
    ASSERT_EQ(session.segments.size(), 3u);  // the empty segment is not kept
    // The start 10:00:14.999 is shown as 10:00:15, and a segment within one day shows its date
    // once.
    EXPECT_EQ(session.segments[0].name, "2024.06.01 10:00:15 - 10:00:16                        2 points");
    EXPECT_EQ(session.segments[1].name, "2024.06.01 23:59:59 - 2024.06.02 00:00:02     3 points");
    // The start seconds come from the time text as written, rounded.
    EXPECT_EQ(session.segments[2].name, "2024.06.01 10:00:60 - 10:01:30                        2 points");
    // Per segment: its point count and the track it belongs to, two segments of the first track
    // and one of the second.
    const int counts[] = {2, 3, 2};
    const int tracks[] = {0, 0, 1};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(session.segments[s].pointCount, counts[s]);
        EXPECT_EQ(session.segments[s].trackInfo, tracks[s]);
        EXPECT_EQ(session.segments[s].sourceFile, 0);
    }
    // 2 + 3 + 2 points, with none of the stray ones.
    EXPECT_EQ(session.pointCount(), 7u);
}

// Two files are read together, each with its own metadata, so the per-file identity fields fill by
// file index.
TEST_F(GpxReaderTest, TakesTheIdentityFromTheMetadataOfEachUnit) {
    const std::string longName(300, 'n');
    const std::string metadata = "<metadata><username>Ann</username><device>" + longName +
                                 "</device><firmware>1.2</firmware><serialno>S1</serialno></metadata>";
    const std::string second = "<metadata><firmware>2.0</firmware><serialno>S2</serialno></metadata>";
    const std::string points = track(segment(timed("2024-06-01T10:00:00Z") + timed("2024-06-01T10:00:01Z")));
    const std::string a = dir.write("a.gpx", gpx(metadata + points));
    const std::string b = dir.write("b.gpx", gpx(second + points));
    ASSERT_TRUE(ReadGPSFiles(session, {a, b}, ui));
    const DeviceIdentity& id = session.identity;
    EXPECT_EQ(id.userName, "Ann");
    // The 300-character device name is cut to 259 characters.
    EXPECT_EQ(id.deviceName, std::string(259, 'n'));
    // Firmware and serial number are kept per file index; the user name is the first file's, the
    // second having none.
    EXPECT_EQ(id.firmware[0], "1.2");
    EXPECT_EQ(id.serialNo[0], "S1");
    EXPECT_EQ(id.firmware[1], "2.0");
    EXPECT_EQ(id.serialNo[1], "S2");
    // The second file's track and segment carry file index 1.
    EXPECT_EQ(session.trackInfos[1].fileIndex, 1);
    EXPECT_EQ(session.segments[1].sourceFile, 1);
}

TEST_F(GpxReaderTest, ReportsBrokenFilesAndMissingStructure) {
    struct Case {
        std::string contents;
        Messages expected;  // "PATH" stands for the file's path
        bool loads;
    };
    const std::string onePoint = track(segment(point("")));
    // A missing trk or trkseg reports its end as not found before the final "no trackpoints found
    // !". An upper-case GPX root is accepted, and another root element is reported as lacking gpx.
    // Text that is not well-formed XML, including an empty file or an unclosed element, is
    // reported as not openable, followed by "LoadGPXXMLFile failed!".
    const std::vector<Case> cases = {
        {gpx(""), {"Track-end not found!", "Tracksegment-end not found!", "no trackpoints found !"}, false},
        {gpx("<trk></trk>"), {"Tracksegment-end not found!", "no trackpoints found !"}, false},
        {gpx(track(segment(""))), {"no trackpoints found !"}, false},
        {"<GPX>" + onePoint + "</GPX>", {}, true},
        {"<kml>" + onePoint + "</kml>", {"cannot find 'gpx' in 'PATH'!", "LoadGPXXMLFile failed!"}, false},
        {"<kml><a></kml>", {"cannot open 'PATH'!", "LoadGPXXMLFile failed!"}, false},
        {"", {"cannot open 'PATH'!", "LoadGPXXMLFile failed!"}, false},
        {"<gpx><trk><trkseg><trkpt lat='1' lon='2'/>", {"cannot open 'PATH'!", "LoadGPXXMLFile failed!"}, false},
        {gpx(track(segment("<trkpt lat='1' lon='2'>"))), {"cannot open 'PATH'!", "LoadGPXXMLFile failed!"}, false},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_EQ(load(c.contents), c.loads) << c.contents;
        // withPath puts the path of the written file in place of PATH in the expected texts.
        EXPECT_EQ(ui.messages, withPath(c.expected, path)) << c.contents;
        if (!c.loads) {
            // A failed load leaves no points, even after the upper-case case has loaded one.
            EXPECT_EQ(session.pointCount(), 0u) << c.contents;
        }
    }
}

TEST_F(GpxReaderTest, StartsEachPointFromAnEmptyRecord) {
    // The NMEA file's last fix is too slow to be committed and stays in the record the GPX
    // reader writes its first point into.
    const std::string nmea =
        "$GPRMC,100000.00,A,5200.000,N,00400.000,E,10.0,45.0,010624,,,A*5D\r\n"
        "$GPRMC,100001.00,A,5200.010,N,00400.000,E,0.1,45.0,010624,,,A*6D\r\n";
    const std::string a = dir.write("a.nmea", nmea);
    // The GPX file's single point comes an hour after the NMEA log.
    const std::string b = dir.write("b.gpx", gpx(track(segment(timed("2024-06-01T11:00:00Z")))));
    ASSERT_TRUE(ReadGPSFiles(session, {a, b}, ui));
    ASSERT_EQ(session.pointCount(), 2u);
    // Neither the NMEA speed 0.1 nor its course 45 carries over into the GPX point, which has no
    // speed or course elements.
    EXPECT_DOUBLE_EQ(session.points[1].groundSpeed, 0.0);
    EXPECT_DOUBLE_EQ(session.points[1].course, 0.0);
    EXPECT_EQ(session.points[1].timeMs, utcMs(2024, 6, 1, 11, 0, 0));
}

}  // namespace
}  // namespace velarun
