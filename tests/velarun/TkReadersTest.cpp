#include <gtest/gtest.h>

#include "support/BinaryFormatFixtures.h"
#include "support/LoadHelpers.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

namespace {


const std::vector<TkRecordFields> kTwoTracks = {
    {2024, 6, 1, 10, 0, 0},
    {2024, 6, 1, 10, 0, 1},
    {2024, 6, 1, 10, 0, 1},
    {2024, 6, 1, 10, 0, 1},
    {2024, 6, 1, 10, 0, 2},
    // the second track passes midnight after a long pause
    {2024, 6, 1, 20, 59, 59},
    {2024, 6, 2, 0, 0, 1},
};

}  // namespace

TEST(Tk1Reader, EveryTrackBecomesANamedSegment) {
    TempDir dir;
    const std::string path = dir.write("log.tk1", tk1File(kTwoTracks, {{1024, 5}, {1024 + 5 * 16, 2}}));
    LoadedSession loaded({path}, 3, 2);  // no split inside a track, whatever the pause
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 7u);
    ASSERT_EQ(loaded.segmentCounts(), (std::vector<int>{5, 2}));
    EXPECT_EQ(loaded.session.segments[0].name, "24.06.01 10:00:00 - 10:00:02                        5 points");
    EXPECT_EQ(loaded.session.segments[1].name, "2024.06.01 20:59:59 - 2024.06.02 00:00:01     2 points");
    ASSERT_EQ(loaded.session.trackInfos.size(), 1u);
    EXPECT_EQ(loaded.session.trackInfos[0].text, "LOGGER1 YYMM1234567890");
    EXPECT_EQ(loaded.session.identity.userName, "LOGGER1");
    EXPECT_EQ(loaded.session.identity.serialNo[0], "YYMM1234567890");

    // Records of one second are spread over it, so each is a valid point of its own.
    const std::int64_t second = utcSeconds(2024, 6, 1, 10, 0, 1) * 1000;
    const std::int64_t expected[] = {second - 1000, second, second + 333, second + 666, second + 1000};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.point(i).timeMs, expected[i]) << i;
        EXPECT_EQ(loaded.point(i).fixScore, 30) << i;
    }
    EXPECT_DOUBLE_EQ(loaded.point(0).latitude, 53.5);
    EXPECT_DOUBLE_EQ(loaded.point(0).longitude, -3.0);
    EXPECT_DOUBLE_EQ(loaded.point(0).altitude, 12.0);
    EXPECT_EQ(loaded.session.fileFlags[0].ggaMask, 0x40u);
    EXPECT_TRUE(loaded.session.fileFlags[0].hasFixStatus);
}

TEST(Tk1Reader, DamagedTrackTableNeverGivesMorePointsThanSegmentsHold) {
    TempDir dir;
    const struct {
        std::string file;
        std::vector<int> segments;
    } cases[] = {
        // more records claimed than the log holds before its table
        {tk1File(kTwoTracks, {{1024, 1000}, {1024, 1000}}), {7}},
        // the first track starts inside the header: it ends at the table like any other
        {tk1File(kTwoTracks, {{1000, 3}, {1048, 100}}), {3, 5}},
        // a track count far beyond the table
        {tk1File(kTwoTracks, {{1024, 5}, {1104, 2}}, 0x7FFFFFFF), {5, 2}},
        // a table outside the file
        {tk1File(kTwoTracks, {{1024, 5}}).replace(140, 4, std::string("\xFF\xFF\xFF\x7F", 4)), {}},
    };
    for (const auto& c : cases) {
        LoadedSession loaded({dir.write("damaged.tk1", c.file)});
        EXPECT_EQ(loaded.segmentCounts(), c.segments);
        int total = 0;
        for (int count : c.segments) total += count;
        EXPECT_EQ(loaded.session.pointCount(), static_cast<std::size_t>(total));
    }
}

TEST(Tk2Reader, OneSegmentNamedAfterTheHeaderPerFile) {
    TempDir dir;
    const std::vector<TkRecordFields> list = {
        {2024, 6, 1, 10, 0, 0}, {2024, 6, 1, 10, 0, 0}, {2024, 6, 1, 10, 0, 1},
        {2024, 6, 1, 10, 0, 2}, {2024, 6, 1, 10, 0, 3},  // beyond the header's count
    };
    const std::string first = dir.write("a.tk2", tk2File("Rider", "LOGGER2 1", 4, 120, 1235, list));
    const std::string second = dir.write("b.tk2", tk2File("Rider", "LOGGER2 2", 2, 61, 50, list));
    LoadedSession loaded({first, second});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.segmentCounts(), (std::vector<int>{4, 2}));
    EXPECT_EQ(loaded.session.segments[0].name, "    4points   120sec 1.235km");
    EXPECT_EQ(loaded.session.segments[1].name, "    2points    61sec 0.050km");
    EXPECT_EQ(loaded.session.segments[1].sourceFile, 1);
    EXPECT_EQ(loaded.point(0).timeMs + 500, loaded.point(1).timeMs);
    EXPECT_EQ(loaded.session.identity.serialNo[0], "LOGGER2 1");
    EXPECT_EQ(loaded.session.identity.serialNo[1], "LOGGER2 2");
    EXPECT_EQ(loaded.session.trackInfos.size(), 2u);
}
