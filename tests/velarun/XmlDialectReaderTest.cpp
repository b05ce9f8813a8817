/*
 * Tests loading an .xml track file written in either of two dialects. One is a <Points> document
 * whose point elements carry their fields as attributes; the other is a database export whose
 * <table> rows hold <column> values in scaled integers. FileLoadTest supplies the session, ui and
 * path, and load writes the contents as export.xml before loading it. The loader tries the Points
 * dialect first and falls back to the export dialect, leaving a message for each attempt that
 * fails. LocalZone pins the TZ variable, because export times count from a local midnight.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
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

std::string pointsDocument(const std::string& points) {
    return "<?xml version=\"1.0\"?>\n<Points>\n" + points + "</Points>\n";
}

// Every point shares the same latitude and longitude, so only time and the extra attributes vary
// between points.
std::string pointAt(const char* time, const std::string& more = "") {
    return std::string("<point time=\"") + time + "\" lat=\"52.1\" long=\"4.2\" " + more + "/>\n";
}

std::string pmaDocument(const std::string& tables) {
    return "<?xml version=\"1.0\"?>\n<pma_xml_export version=\"1.0\"><pma:structure_schemas/>"
           "<database name=\"gps\">" +
           tables + "</database></pma_xml_export>\n";
}

std::string column(const char* name, const std::string& value) {
    return std::string("<column name=\"") + name + "\">" + value + "</column>";
}

std::string table(const std::string& columns) { return "<table name=\"fix\">" + columns + "</table>\n"; }

// Runs a test body in a fixed local time zone and restores the previous one.
class LocalZone {
public:
    // Records whether TZ was set and its old value, then sets the new zone. tzset() must follow
    // setenv so the C time functions reread the zone. The destructor restores the old value, or
    // unsets TZ if there was none.
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        had_ = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (had_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string previous_;
    bool had_ = false;
};

class XmlDialectReaderTest : public testing::FileLoadTest {
protected:
    bool load(const std::string& contents) { return FileLoadTest::load("export.xml", contents); }
};

TEST_F(XmlDialectReaderTest, PointsDocumentIsStoredOldestFirst) {
    // The points are listed newest first but stored oldest first, so p[i] falls on second i.
    ASSERT_TRUE(load(pointsDocument(pointAt("2024-06-01T10:00:02Z", "sats=\"8\" COG=\"90.5\" speed=\"20.5\"") +
                                    pointAt("2024-06-01T10:00:01Z", "speed=\"19\"") +
                                    pointAt("2024-06-01T10:00:00Z"))));
    EXPECT_EQ(ui.messages, Messages{});
    ASSERT_EQ(session.pointCount(), 3u);
    const TrackPoint* p = session.points.data();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i].timeMs, utcSeconds(2024, 6, 1, 10, 0, i) * 1000);
    EXPECT_DOUBLE_EQ(p[0].latitude, 52.1);
    EXPECT_DOUBLE_EQ(p[0].longitude, 4.2);
    EXPECT_DOUBLE_EQ(p[1].groundSpeed, 19.0);
    EXPECT_DOUBLE_EQ(p[2].groundSpeed, 20.5);
    EXPECT_DOUBLE_EQ(p[2].course, 90.5);
    EXPECT_EQ(p[2].satsUsed, 8);
    EXPECT_EQ(session.fileFlags[0].gsaMask, 0x04u);
    EXPECT_TRUE(session.fileFlags[0].hasDeviceSpeed);
    ASSERT_EQ(session.segments.size(), 1u);
    // The segment name is the start date and time, the end time, then the point count
    // right-aligned.
    EXPECT_EQ(session.segments[0].name, "2024.06.01 10:00:00 - 10:00:02                        3 points");
    ASSERT_EQ(session.trackInfos.size(), 1u);
    EXPECT_EQ(session.segments[0].trackInfo, 0);
}

TEST_F(XmlDialectReaderTest, PointsDocumentSplitsAtLongGapsAfterItWasReversed) {
    session.splitHours = 2;
    // With splitHours 2, the five-hour gap splits the track only once the points are in time
    // order. Both segments share the single track info.
    ASSERT_TRUE(load(pointsDocument(pointAt("2024-06-01T15:00:01Z") + pointAt("2024-06-01T15:00:00Z") +
                                    pointAt("2024-06-01T10:00:01Z") + pointAt("2024-06-01T10:00:00Z"))));
    ASSERT_EQ(session.segments.size(), 2u);
    EXPECT_EQ(session.segments[0].name, "2024.06.01 10:00:00 - 10:00:01                        2 points");
    EXPECT_EQ(session.segments[1].name, "2024.06.01 15:00:00 - 15:00:01                        2 points");
    EXPECT_EQ(session.segments[0].pointCount + session.segments[1].pointCount, 4);
    EXPECT_EQ(session.segments[1].trackInfo, 0);
}

TEST_F(XmlDialectReaderTest, PmaDumpReadsScaledColumnsAndCarriesTheDate) {
    // In POSIX form "CET-1" means one hour ahead of UTC. That is why every expected time subtracts
    // 3600 s: local midnight is 3600 s before UTC midnight.
    LocalZone zone("CET-1");
    session.splitHours = 1;
    const std::string tables =
        // Before any date column the rows are dated 2018-04-05.
        table(column("id", "1") + column("time", "3600000") + column("latitude", "521234567") +
              column("longitude", "-41234567") + column("speed", "5000") + column("altitude", "123") +
              column("cog", "9000000") + column("sdop", "250") + column("hdop", "150") + column("sats", "11") +
              column("device", "7")) +
        // A time before the date column of its row still uses the date known so far.
        table(column("time", "3601000") + column("date", "70524")) +
        table(column("time", "45000000") + column("speed", "x")) +
        // ddmmyy with a month and a day out of range.
        table(column("date", "991324") + column("time", "0"));
    ASSERT_TRUE(load(pmaDocument(tables)));
    // The Points attempt fails first and its message stays, even though the export dialect then
    // loads.
    EXPECT_EQ(ui.messages, withPath({"cannot find 'points' in 'PATH'!"}, path));
    ASSERT_EQ(session.pointCount(), 4u);
    const TrackPoint* p = session.points.data();
    // The time column counts milliseconds from local midnight of the current date. Here 3600000 ms
    // is one hour, which offsets the 3600 s zone shift and lands exactly on UTC midnight.
    EXPECT_EQ(p[0].timeMs, (utcSeconds(2018, 4, 5, 0, 0, 0) - 3600) * 1000 + 3600000);
    EXPECT_DOUBLE_EQ(p[0].latitude, 521234567 * 1e-7);
    EXPECT_DOUBLE_EQ(p[0].longitude, -41234567 * 1e-7);
    EXPECT_DOUBLE_EQ(p[0].groundSpeed, 5000 * 0.0036);
    EXPECT_DOUBLE_EQ(p[0].altitude, 123 * 0.1);
    EXPECT_DOUBLE_EQ(p[0].course, 9000000 * 1e-5);
    EXPECT_DOUBLE_EQ(p[0].speedAccuracy, 250 * 0.0036);
    EXPECT_DOUBLE_EQ(p[0].hdop, 150 * 0.01);
    EXPECT_EQ(p[0].satsUsed, 11);
    EXPECT_EQ(p[1].timeMs, (utcSeconds(2018, 4, 5, 0, 0, 0) - 3600) * 1000 + 3601000);
    EXPECT_EQ(p[2].timeMs, (utcSeconds(2024, 5, 7, 0, 0, 0) - 3600) * 1000 + 45000000);
    EXPECT_DOUBLE_EQ(p[2].groundSpeed, 0.0);
    EXPECT_EQ(p[3].timeMs, (utcSeconds(2024, 12, 31, 0, 0, 0) - 3600) * 1000);
    const FileDataFlags& flags = session.fileFlags[0];
    EXPECT_EQ(flags.gsaMask, 0x04u);
    EXPECT_TRUE(flags.hasHdop);
    EXPECT_TRUE(flags.hasDeviceSpeed);
    EXPECT_TRUE(session.hasSpeedAccuracy);
    // Splits at the gaps longer than an hour.
    ASSERT_EQ(session.segments.size(), 3u);
    EXPECT_EQ(session.segments[0].pointCount, 2);
    EXPECT_EQ(session.segments[1].pointCount, 1);
    EXPECT_EQ(session.segments[2].pointCount, 1);
}

TEST_F(XmlDialectReaderTest, TriesBothDialectsBeforeItGivesUp) {
    struct Case {
        std::string contents;
        Messages expected;  // "PATH" stands for the file's path
    };
    // <gpx/> matches neither root. An export root without a database fails the second dialect.
    // Truncated markup cannot be opened as a document at all. An empty points root parses fine and
    // fails only because it holds no trackpoints.
    const std::vector<Case> cases = {
        {"<gpx/>", {"cannot find 'points' in 'PATH'!", "cannot find 'pma_xml_export' in 'PATH'!", "LoadXMLFile failed!"}},
        {"<pma_xml_export/>", {"cannot find 'points' in 'PATH'!", "cannot find 'database' in 'PATH'!", "LoadXMLFile failed!"}},
        {"<points><point>", {"cannot open 'PATH'!", "LoadXMLFile failed!"}},
        {"<points/>", {"no trackpoints found !"}},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_FALSE(load(c.contents)) << c.contents;
        EXPECT_EQ(ui.messages, withPath(c.expected, path)) << c.contents;
    }
}

}  // namespace
}  // namespace velarun
