/*
 * Loads short NMEA logs through LoadedSession and checks what the commit step keeps in the
 * session. The checks cover which points survive a minimum speed, where long pauses and file
 * boundaries split segments, and each point's fix score. They also cover segment names when later
 * points are dated earlier, and when consecutive points share one satellite entry. Logs are built
 * from the rmc, gga and sentence helpers and written into a TempDir. Results are read from the
 * session's points, segments, track infos and satellite store.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "support/NmeaLines.h"
#include "velarun/model/SatelliteStore.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// An RMC sentence with valid status, course 90 and an empty speed field, so the fix reports no
// speed.
std::string rmcWithoutSpeed(int hour, int minute, int second) {
    char body[120];
    std::snprintf(body, sizeof body, "GPRMC,%02d%02d%02d.000,A,5330.0000,N,00300.0000,W,,90.0,010624,,", hour,
                  minute, second);
    return sentence(body);
}

// Point counts of the segments in order, so segment splits compare as one vector.
std::vector<int> segmentCounts(const Session& session) {
    std::vector<int> counts;
    for (const auto& s : session.segments) counts.push_back(s.pointCount);
    return counts;
}

}  // namespace

TEST(CommitStep, MinimumReadSpeedKeepsFirstPointAndFixesWithoutSpeed) {
    TempDir dir;
    // 3 knots minimum: the slow first point stays, the slow second one is overwritten by the
    // third, a fix that reports no speed at all is never judged by it.
    const std::string text = rmc(12, 0, 0, 1.0) + rmc(12, 0, 1, 2.0) + rmc(12, 0, 2, 5.0) + rmcWithoutSpeed(12, 0, 3) +
                             rmc(12, 0, 4, 3.0);
    LoadedSession loaded({dir.write("a.nmea", text)}, 3);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 4u);
    // timeMs % 60000 is the millisecond within the minute. The kept points sit at 0, 2, 3 and 4
    // seconds, so the 1-knot first point stays and the 2-knot fix at second 1 is gone.
    EXPECT_EQ(loaded.point(0).timeMs % 60000, 0);
    EXPECT_EQ(loaded.point(1).timeMs % 60000, 2000);
    EXPECT_EQ(loaded.point(2).timeMs % 60000, 3000);
    EXPECT_EQ(loaded.point(3).timeMs % 60000, 4000);
}

TEST(CommitStep, LongPauseSplitsOnlyWhenAsked) {
    TempDir dir;
    const std::string text = rmc(10, 0, 0, 10) + rmc(10, 0, 1, 10) + rmc(10, 0, 2, 10) + rmc(13, 0, 0, 10) +
                             rmc(13, 0, 1, 10);
    const std::string path = dir.write("pause.nmea", text);
    // The pause from 10:00:02 to 13:00:00 is just under three hours. With 2 as the third argument
    // it splits into 3 + 2 points, while 4 and 0 keep all five in one segment.
    EXPECT_EQ(segmentCounts(LoadedSession({path}, 0, 2).session), (std::vector<int>{3, 2}));
    EXPECT_EQ(segmentCounts(LoadedSession({path}, 0, 4).session), (std::vector<int>{5}));
    EXPECT_EQ(segmentCounts(LoadedSession({path}, 0, 0).session), (std::vector<int>{5}));
}

TEST(CommitStep, GapAcrossFilesNeverClosesAnEmptySegment) {
    TempDir dir;
    const std::string first = dir.write("a.nmea", rmc(10, 0, 0, 10) + rmc(10, 0, 1, 10) + rmc(10, 0, 2, 10));
    const std::string second = dir.write("b.nmea", rmc(14, 0, 0, 10) + rmc(14, 0, 1, 10) + rmc(14, 0, 2, 10));
    // The four-hour gap falls at the change of file, giving two full segments and no empty one
    // between them.
    LoadedSession loaded({first, second}, 0, 2);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(segmentCounts(loaded.session), (std::vector<int>{3, 3}));
    // The second segment refers to the second file, index 1, and each file gets its own track
    // info.
    EXPECT_EQ(loaded.session.segments[1].sourceFile, 1);
    EXPECT_EQ(loaded.session.trackInfos.size(), 2u);
}

TEST(CommitStep, FixScore) {
    TempDir dir;
    const std::string gsaAuto3d = sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,1.8,1.0,1.5");
    const std::string gsaManual2d = sentence("GPGSA,M,2,04,05,09,,,,,,,,,,1.8,1.0,1.5");
    const std::string text = gga(12, 0, 0, 2) + gsaAuto3d + rmc(12, 0, 0, 10) +  // 30 + 20 + 7/2
                             gga(12, 0, 1, 1) + gsaManual2d + rmc(12, 0, 1, 10) +  // 30 + 10 + 4/2
                             gga(12, 0, 2, 1) + rmc(12, 0, 2, 10) +  // GSA carried over: 30 + 10 + 2
                             rmc(12, 0, 2, 10) +                     // time does not increase
                             rmc(12, 0, 3, 10, "V");                 // not a valid fix
    LoadedSession loaded({dir.write("s.nmea", text)});
    ASSERT_EQ(loaded.session.pointCount(), 5u);
    // Scores follow the sums in the comments with integer halving: 30 + 20 + 3 = 53, 30 + 10 + 2 =
    // 42 and 30 + 10 + 2 = 42. The repeated time and the V-status fix score 0 but still count as
    // points, five in all.
    const int expected[] = {53, 42, 42, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(loaded.point(static_cast<std::size_t>(i)).fixScore, expected[i]) << i;
}

TEST(CommitStep, FixScoreBonusFromTheFileWhenTheFixHasNoDopSentence) {
    TempDir dir;
    // After a commit the fix keeps its DOP mask; a fix that never had one gets the +3 bonus
    // only when the file has seen mode and fix type.
    const std::string text = gga(12, 0, 0, 1) + rmc(12, 0, 0, 10) + rmc(12, 0, 1, 10);
    LoadedSession loaded({dir.write("s.nmea", text)});
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    // Both score 40, as the 30 + 10 above, with nothing added for DOP and no bonus.
    EXPECT_EQ(loaded.point(0).fixScore, 40);
    EXPECT_EQ(loaded.point(1).fixScore, 40);
}

TEST(CommitStep, SegmentNameSkipsTrailingPointsDatedBeforeTheFirst) {
    TempDir dir;
    const std::string text = rmc(10, 0, 0, 10) + rmc(10, 0, 1, 10) + rmc(10, 0, 2, 10) + rmc(9, 59, 0, 10) +
                             rmc(9, 58, 0, 10);
    LoadedSession loaded({dir.write("back.nmea", text)});
    ASSERT_EQ(loaded.session.segments.size(), 1u);
    const TrackSegment& segment = loaded.session.segments[0];
    // All five points stay in the segment, but the name covers only the first three, which come
    // before the first point dated earlier.
    EXPECT_EQ(segment.pointCount, 5);
    EXPECT_EQ(segment.name, "2024.06.01 10:00:00 - 10:00:02                        3 points");
}

TEST(CommitStep, AllPointsDatedBeforeTheFirstStopAtTheFirstPoint) {
    TempDir dir;
    const std::string text = rmc(10, 0, 0, 10) + rmc(9, 0, 0, 10) + rmc(8, 0, 0, 10);
    LoadedSession loaded({dir.write("back.nmea", text)});
    ASSERT_EQ(loaded.session.segments.size(), 1u);
    // When every later point is dated earlier, the name covers the first point alone.
    EXPECT_EQ(loaded.session.segments[0].name, "2024.06.01 10:00:00 - 10:00:00                        1 points");
}

// Consecutive fixes under the same sky share one satellite entry; any change in the used list
// or in the satellites in view (also fewer of them than before) gives the point its own.
TEST(CommitStep, PointsShareSatelliteSlotsOnlyWhenEqual) {
    TempDir dir;
    const std::string usedThree = sentence("GPGSA,A,3,04,05,09,,,,,,,,,,1.8,1.0,1.5");
    const std::string usedTwo = sentence("GPGSA,A,3,04,05,,,,,,,,,,,1.8,1.0,1.5");
    const std::string twoInView = sentence("GPGSV,1,1,02,04,40,120,35,05,20,240,30");
    const std::string oneInView = sentence("GPGSV,1,1,01,04,40,120,35");
    const std::string text = usedThree + twoInView + rmc(12, 0, 0, 10) +  // 0
                             usedThree + twoInView + rmc(12, 0, 1, 10) +  // 1 as 0
                             usedTwo + twoInView + rmc(12, 0, 2, 10) +    // 2 one used fewer
                             usedTwo + oneInView + rmc(12, 0, 3, 10) +    // 3 one in view fewer
                             usedTwo + oneInView + rmc(12, 0, 4, 10);     // 4 as 3
    LoadedSession loaded({dir.write("sky.nmea", text)}, 0);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 5u);
    // satelliteRef indexes the satellite store, so equal refs mean two points share one entry.
    const auto ref = [&](std::size_t i) { return loaded.point(i).satelliteRef; };
    EXPECT_EQ(ref(1), ref(0));
    EXPECT_NE(ref(2), ref(1));
    EXPECT_NE(ref(3), ref(2));
    EXPECT_EQ(ref(4), ref(3));

    const SatelliteStore& store = loaded.session.satellites;
    const struct {
        std::size_t point;
        int satsUsed, satsInView;
        std::int16_t thirdUsedPrn, secondViewPrn, secondViewSnr;
    } cases[] = {
        {0, 3, 2, 9, 5, 30},
        {1, 3, 2, 9, 5, 30},
        {2, 2, 2, 0, 5, 30},
        {3, 2, 1, 0, 0, 0},
        {4, 2, 1, 0, 0, 0},
    };
    // Slots past the count read as 0: point 2 has no third used PRN, and points 3 and 4 have no
    // second satellite in view.
    for (const auto& c : cases) {
        const TrackPoint& p = loaded.point(c.point);
        const SatelliteSlots& slots = store.at(p.satelliteRef);
        EXPECT_EQ(p.satsUsed, c.satsUsed) << "point " << c.point;
        EXPECT_EQ(p.satsInView, c.satsInView) << "point " << c.point;
        EXPECT_EQ(slots.usedPrn[0], 4) << "point " << c.point;
        EXPECT_EQ(slots.usedPrn[2], c.thirdUsedPrn) << "point " << c.point;
        EXPECT_EQ(slots.viewPrn[0], 4) << "point " << c.point;
        EXPECT_EQ(slots.viewPrn[1], c.secondViewPrn) << "point " << c.point;
        EXPECT_EQ(slots.viewSnr[1], c.secondViewSnr) << "point " << c.point;
    }
}
