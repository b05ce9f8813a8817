/*
 * Checks three parts of loading and editing a session: keeping the session's segment and file
 * selection in step with a tree of check boxes, deleting marked points, and parsing, presetting
 * and resetting time limits. The ThreeSegments fixture writes two NMEA files, loads them into a
 * Session and exposes it. The tests then call SyncSegmentSelection, DeleteMarkedPoints,
 * SetTimeLimits, presetTimeLimits and ResetTimeLimits on that Session or on a fresh one. Each test
 * checks the Session fields the call changed.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "support/NmeaLines.h"
#include "velarun/load/PointEditing.h"
#include "velarun/load/SegmentSelection.h"
#include "velarun/load/TimeLimits.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// Two files, the first split in two segments by a long pause: segments 0, 1 (file 0), 2 (file 1).
struct ThreeSegments {
    // Declared before loaded: members are built in declaration order, and loaded's initializer
    // calls dir.write, so the directory must exist first.
    TempDir dir;
    LoadedSession loaded;
    ThreeSegments()
        : loaded({dir.write("a.nmea", rmc(10, 0, 0, 10) + rmc(10, 0, 1, 10) + rmc(13, 0, 0, 10) + rmc(13, 0, 1, 10)),
                  dir.write("b.nmea", rmc(15, 0, 0, 10) + rmc(15, 0, 1, 10) + rmc(15, 0, 2, 10))},
                 0, 2) {}
    Session& session() { return loaded.session; }
};

// Point count of each segment in session order, compared against expected vectors such as {2, 2,
// 3}.
std::vector<int> counts(const Session& session) {
    std::vector<int> result;
    for (const auto& s : session.segments) result.push_back(s.pointCount);
    return result;
}

}  // namespace

TEST(SyncSegmentSelection, FollowsTheTree) {
    ThreeSegments fixture;
    Session& session = fixture.session();
    ASSERT_EQ(counts(session), (std::vector<int>{2, 2, 3}));
    SegmentTreeChecks checks = SegmentTreeChecks::allChecked(session);

    checks.segments[0] = false;
    // A single segment change returns false here, while the file change below returns true; the
    // test pins both values.
    EXPECT_FALSE(SyncSegmentSelection(session, checks, {TreeChange::Item::Segment, 0}));
    EXPECT_EQ(session.selectedSegments, (std::vector<int>{1, 2}));

    checks.segments[0] = true;  // checked again: appended at the end
    SyncSegmentSelection(session, checks, {TreeChange::Item::Segment, 0});
    // selectedSegments keeps the order in which segments were checked, not their index order.
    EXPECT_EQ(session.selectedSegments, (std::vector<int>{1, 2, 0}));

    checks.files[0] = false;  // unchecking a file unchecks its segments
    EXPECT_TRUE(SyncSegmentSelection(session, checks, {TreeChange::Item::File, 0}));
    EXPECT_EQ(session.selectedSegments, (std::vector<int>{2}));
    EXPECT_EQ(session.selectedFiles, (std::vector<int>{1}));

    // SyncSegmentSelection writes back into checks: the parent file's flag is set by the call, not
    // by the test.
    checks.segments[1] = true;  // checking a segment checks its file and the root
    SyncSegmentSelection(session, checks, {TreeChange::Item::Segment, 1});
    EXPECT_TRUE(checks.files[0]);
    EXPECT_EQ(session.selectedSegments, (std::vector<int>{2, 1}));

    checks.root = false;
    SyncSegmentSelection(session, checks, {TreeChange::Item::Root, 0});
    EXPECT_TRUE(session.selectedSegments.empty());
    EXPECT_FALSE(selectionActive(session, checks));

    checks.root = true;
    SyncSegmentSelection(session, checks, {TreeChange::Item::Root, 0});
    // Checking the root rebuilds the list in index order 0, 1, 2 instead of appending.
    EXPECT_EQ(session.selectedSegments, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(selectionActive(session, checks));
}

TEST(DeleteMarkedPoints, ShortensTheSegmentsThatHeldThem) {
    ThreeSegments fixture;
    Session& session = fixture.session();
    // Times are taken before deleting because indices shift: point 1 becomes point 0, and point 5
    // becomes point 4 once 0 and 6 go.
    const std::int64_t secondTime = session.points[1].timeMs;
    const std::int64_t lastButOne = session.points[5].timeMs;
    session.markedPoints = {0, 6};
    DeleteMarkedPoints(session);
    // Points 0 and 1 form segment 0, 2 and 3 segment 1, and 4 to 6 segment 2; removing 0 and 6
    // leaves 1, 2 and 2.
    EXPECT_EQ(counts(session), (std::vector<int>{1, 2, 2}));
    ASSERT_EQ(session.pointCount(), 5u);
    EXPECT_EQ(session.points[0].timeMs, secondTime);
    EXPECT_EQ(session.points[4].timeMs, lastButOne);
    EXPECT_TRUE(session.markedPoints.empty());
}

TEST(SetTimeLimits, ParsesClampsAndRejects) {
    const struct {
        TimeLimitEntry entry;
        bool accepted;
        std::int64_t start, stop;
        const char* text;
    } cases[] = {
        {{10624, 930, 1215}, true, utcSeconds(2024, 6, 1, 9, 30, 0), utcSeconds(2024, 6, 1, 12, 15, 0), "09:30 - 12:15"},
        {{991305, 0, 2359}, true, utcSeconds(2010, 12, 31, 0, 0, 0), utcSeconds(2010, 12, 31, 23, 59, 0), "00:00 - 23:59"},
        {{10024, 930, 1215}, false, 0, 0, "no timelimits"},   // month 0
        {{10624, 2400, 1215}, false, 0, 0, "no timelimits"},  // hour 24
        {{10624, 930, 1260}, false, 0, 0, "no timelimits"},   // minute 60
    };
    for (const auto& c : cases) {
        Session session;
        // Streams ddmmyy so a failing row can be identified.
        EXPECT_EQ(SetTimeLimits(session, c.entry), c.accepted) << c.entry.ddmmyy;
        EXPECT_EQ(session.startLimit, c.start);
        EXPECT_EQ(session.stopLimit, c.stop);
        EXPECT_EQ(session.timeLimitText, c.text);
    }
}

TEST(SetTimeLimits, PresetAndReset) {
    Session session;
    const std::int64_t firstPoint = utcSeconds(2024, 6, 1, 8, 0, 0) * 1000;
    // With no limits set, the preset gives the first point's date and zero start and stop times.
    const TimeLimitEntry fresh = presetTimeLimits(session, firstPoint);
    EXPECT_EQ((std::vector<int>{fresh.ddmmyy, fresh.startHhmm, fresh.stopHhmm}), (std::vector<int>{10624, 0, 0}));
    ASSERT_TRUE(SetTimeLimits(session, {20724, 945, 1130}));
    const TimeLimitEntry set = presetTimeLimits(session, firstPoint);
    EXPECT_EQ((std::vector<int>{set.ddmmyy, set.startHhmm, set.stopHhmm}), (std::vector<int>{20724, 945, 1130}));
    // Limits are in seconds and points in milliseconds, so times are scaled by 1000; 10:00 lies
    // inside 09:45 to 11:30 and 11:31 does not.
    EXPECT_TRUE(session.insideTimeLimits(utcSeconds(2024, 7, 2, 10, 0, 0) * 1000));
    EXPECT_FALSE(session.insideTimeLimits(utcSeconds(2024, 7, 2, 11, 31, 0) * 1000));
    // The first reset, with limits set, asks for reanalysis; a second reset gives RepaintPlots
    // with true and Nothing with false.
    EXPECT_EQ(ResetTimeLimits(session, true), ResetOutcome::Reanalyse);
    EXPECT_EQ(session.timeLimitText, "no timelimits");
    EXPECT_EQ(ResetTimeLimits(session, true), ResetOutcome::RepaintPlots);
    EXPECT_EQ(ResetTimeLimits(session, false), ResetOutcome::Nothing);
}
