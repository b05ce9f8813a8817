/*
 * Checks the SML log loader through the FileLoadTest fixture. Helpers build an XML document with
 * an optional device element and a list of typed samples. Periodic and gps-base samples feed
 * speed, altitude and satellite count into the next gps-tiny sample, which commits a point with
 * its radian position converted to degrees. Files with a missing or unreadable structure produce
 * messages naming the path, and the load returns false.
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

// The factor the expected degree values use to scale the file's radian coordinates.
constexpr double kDegreesPerRadian = 57.29564553093965;

// The device element, when given, goes before Samples inside DeviceLog.
std::string sml(const std::string& samples, const std::string& device = "") {
    return "<?xml version=\"1.0\"?>\n<sml xmlns=\"http://www.example.com/sml\"><DeviceLog>" + device + "<Samples>" +
           samples + "</Samples></DeviceLog></sml>\n";
}

std::string sample(const char* type, const std::string& fields) {
    return "<Sample>" + fields + "<SampleType>" + type + "</SampleType></Sample>\n";
}

// The default latitude and longitude are radian values, as in gps-tiny samples.
std::string tiny(const char* utc, const char* lat = "0.9", const char* lon = "0.1") {
    return sample("gps-tiny", std::string("<UTC>") + utc + "</UTC><Latitude>" + lat + "</Latitude><Longitude>" + lon +
                                  "</Longitude>");
}

class SmlReaderTest : public testing::FileLoadTest {
protected:
    // Every case is saved under the same name, so the path in expected messages is that file's
    // path.
    bool load(const std::string& contents) { return FileLoadTest::load("log.sml", contents); }
};

TEST_F(SmlReaderTest, PositionSamplesTakeTheValuesOfTheSamplesBeforeThem) {
    const std::string device =
        "<Device><Name>Watch</Name><SerialNumber>123</SerialNumber><Info><SW>1</SW><HW>66.2</HW></Info></Device>";
    const std::string samples =
        sample("periodic", "<Speed>2.5</Speed><Altitude>12</Altitude><UTC>2016-03-17T08:02:56.5Z</UTC>") +
        tiny("2016-03-17T08:02:57Z", "0.869", "0.247") +
        sample("gps-base",
               "<GPSSpeed>3</GPSSpeed><GPSAltitude>20</GPSAltitude><Latitude>0.5</Latitude>"
               "<NumberOfSatellites>9</NumberOfSatellites><UTC>2016-03-17T08:02:57.5Z</UTC>") +
        tiny("2016-03-17T08:02:58.25Z") + sample("unknown", "<Speed>99</Speed>") +
        "<Sample><Speed>50</Speed><Latitude>0.1</Latitude></Sample>" + tiny("2016-03-17T08:02:59Z");
    ASSERT_TRUE(load(sml(samples, device)));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(session.pointCount(), 3u);
    const TrackPoint* p = session.points.data();
    // Speed in the file is multiplied by 3.6 to give the stored ground speed.
    EXPECT_DOUBLE_EQ(p[0].groundSpeed, 2.5 * 3.6);
    EXPECT_DOUBLE_EQ(p[0].altitude, 12.0);
    EXPECT_DOUBLE_EQ(p[0].latitude, 0.869 * kDegreesPerRadian);
    EXPECT_DOUBLE_EQ(p[0].longitude, 0.247 * kDegreesPerRadian);
    EXPECT_EQ(p[0].timeMs, utcSeconds(2016, 3, 17, 8, 2, 57) * 1000);
    // No gps-base sample comes before the first point, and it still gets a satellite count of 5.
    EXPECT_EQ(p[0].satsUsed, 5);
    EXPECT_DOUBLE_EQ(p[1].groundSpeed, 3 * 3.6);
    EXPECT_DOUBLE_EQ(p[1].altitude, 20.0);
    EXPECT_DOUBLE_EQ(p[1].latitude, 0.9 * kDegreesPerRadian);  // its own position wins
    EXPECT_EQ(p[1].satsUsed, 9);                                // the count of the gps-base sample
    EXPECT_EQ(p[1].timeMs, utcSeconds(2016, 3, 17, 8, 2, 58) * 1000 + 250);
    // Nothing carries over a committed point; samples of other types are not read.
    EXPECT_DOUBLE_EQ(p[2].groundSpeed, 0.0);
    EXPECT_DOUBLE_EQ(p[2].altitude, 0.0);
    // With no satellite count since the last point, the count falls back to 5, as for the first
    // point.
    EXPECT_EQ(p[2].satsUsed, 5);
    EXPECT_EQ(p[2].fixScore, 0);

    EXPECT_EQ(session.identity.deviceName, "Watch");
    EXPECT_EQ(session.identity.serialNo[0], "123");
    EXPECT_EQ(session.identity.firmware[0], "66.2");
    EXPECT_EQ(session.fileFlags[0].gsaMask, 0x04u);
    EXPECT_FALSE(session.fileFlags[0].hasDeviceSpeed);
    // The loader closes the file's one segment.
    ASSERT_EQ(session.segments.size(), 1u);
    EXPECT_EQ(session.segments[0].pointCount, 3);
    // The segment name is built from the first point's date and time, the last point's time and
    // the point count.
    EXPECT_EQ(session.segments[0].name, "2016.03.17 08:02:57 - 08:02:59                        3 points");
    ASSERT_EQ(session.trackInfos.size(), 1u);
}

TEST_F(SmlReaderTest, ReportsMissingStructureAndLogsWithoutPositions) {
    struct Case {
        std::string contents;
        Messages expected;  // "PATH" stands for the file's path
    };
    // A gps-base sample alone commits no point, and an uppercase SML root still gets past the
    // structure checks. Unclosed or empty XML fails at opening. Every case, even the
    // no-trackpoints ones, makes load return false.
    const std::vector<Case> cases = {
        {sml(sample("gps-base", "<Latitude>0.5</Latitude><UTC>2016-03-17T08:02:57Z</UTC>")),
         {"no trackpoints found !"}},
        {"<SML><DeviceLog><Samples/></DeviceLog></SML>", {"no trackpoints found !"}},
        {"<gpx/>", {"cannot find 'sml' in 'PATH'!", "LoadSMLFile failed!"}},
        {"<sml><Samples/></sml>", {"cannot find 'DeviceLog' in 'PATH'!", "LoadSMLFile failed!"}},
        {"<sml><DeviceLog><Device/></DeviceLog></sml>", {"cannot find 'Samples' in 'PATH'!", "LoadSMLFile failed!"}},
        {"<sml><DeviceLog><Samples>", {"cannot open 'PATH'!", "LoadSMLFile failed!"}},
        {"", {"cannot open 'PATH'!", "LoadSMLFile failed!"}},
    };
    for (const Case& c : cases) {
        // The fixture's message list carries over between loads, so it is cleared before each
        // case.
        ui.messages.clear();
        EXPECT_FALSE(load(c.contents)) << c.contents;
        EXPECT_EQ(ui.messages, withPath(c.expected, path)) << c.contents;
    }
}

}  // namespace
}  // namespace velarun
