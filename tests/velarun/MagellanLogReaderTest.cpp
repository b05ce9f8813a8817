#include <gtest/gtest.h>

#include "support/ScopedTimeZone.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/load/LoadFiles.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

struct Loaded {
    Session session;
    ScriptedUserInterface ui;
    bool ok = false;

    explicit Loaded(const std::string& path) {
        AppSettings app;
        LoadServices services{ui, app, {}, {}};
        ok = LoadFiles(session, {path}, services);
    }
};

}  // namespace

TEST(MagellanLogReader, EveryLineIsAPointOfOneSegment) {
    ScopedTimeZone zone("XYZ-2");  // UTC+2 all year
    TempDir dir;
    const std::string text =
        "# exported track\n"
        "$PMGNTRK,4231.829,N,08807.303,W,00210,M,032908.38,A,,070824*64\r\n"
        "\r\n"
        "$PMGNTRK,4231.830,S,08807.304,E,00656,F,032909.38,a,,070898*64\r\n"
        "$PMGNTRK,4231.831,N,08807.305,W,00210,M,032910.38,V,,070824*6B\r\n"
        "$PMGNCMD,END*3D\r\n"
        "$PMGNTRK,4231.832,N,08807.306,W,00210,M,032911.38,A,,070824*6B\r\n";
    Loaded loaded(dir.write("track.LOG", text));
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    const Session& session = loaded.session;
    ASSERT_EQ(session.pointCount(), 3u);  // reading stops at the first line without a fix

    // The date is midnight in the local zone; the clock time counts from it as it stands.
    const std::int64_t localMidnight = utcSeconds(2024, 8, 6, 22, 0, 0) * 1000;
    EXPECT_EQ(session.points[0].timeMs, localMidnight + 3 * 3600000 + 29 * 60000 + 8380);
    EXPECT_NEAR(session.points[0].latitude, 42 + 0.31829 * 10 / 6, 1e-9);
    EXPECT_NEAR(session.points[0].longitude, -(88 + 0.07303 * 10 / 6), 1e-9);
    EXPECT_DOUBLE_EQ(session.points[0].altitude, 210.0);

    // Years beyond 2050 are taken as 2050; feet become metres; south and east.
    EXPECT_EQ(session.points[1].timeMs, utcSeconds(2050, 8, 6, 22, 0, 0) * 1000 + 3 * 3600000 + 29 * 60000 + 9380);
    EXPECT_NEAR(session.points[1].latitude, -(42 + 0.3183 * 10 / 6), 1e-9);
    EXPECT_NEAR(session.points[1].longitude, 88 + 0.07304 * 10 / 6, 1e-9);
    EXPECT_DOUBLE_EQ(session.points[1].altitude, 656 * 0.3048);

    // A line without a valid fix is a point all the same, with nothing in it.
    EXPECT_EQ(session.points[2].timeMs, 0);
    EXPECT_EQ(session.points[2].latitude, 0.0);

    EXPECT_EQ(session.fileCount, 1);
    ASSERT_EQ(session.trackInfos.size(), 1u);
    EXPECT_EQ(session.trackInfos[0].text, "Magellan LOG-file");
    ASSERT_EQ(session.segments.size(), 1u);
    EXPECT_EQ(session.segments[0].pointCount, 3);
    EXPECT_EQ(session.selectedFiles, std::vector<int>{0});
    EXPECT_EQ(session.selectedSegments, std::vector<int>{0});
    EXPECT_EQ(session.sampleIntervalMs[0], 1000);  // the load's default for a file without one
}

TEST(MagellanLogReader, LogWithoutPoints) {
    TempDir dir;
    Loaded loaded(dir.write("empty.log", "$PMGNCMD,END*3D\r\n"));
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.ui.messages, std::vector<std::string>{"no trackpoints found !"});
    EXPECT_EQ(loaded.session.pointCount(), 0u);
    EXPECT_TRUE(loaded.session.segments.empty());
}
