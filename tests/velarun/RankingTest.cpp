/*
 * Tests the ranking text that AddToRanking builds entry by entry and ResetRanking clears. Each
 * file keeps its best values up to the requested count, the title names the current category, and
 * the columns follow its units. Rows are ordered by speed or, for gate courses, by lowest time.
 * Further cases cover time-limit lines, single-precision storage, file names cut to the column
 * width by characters, and a full analysis that ranks several files.
 */
#include <gtest/gtest.h>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/report/Ranking.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;

constexpr std::int64_t kStart = 1700000000000;
// Common tail of every title line, plus the start of the column header that follows it.
const std::string kRankHead = " ***\nrank filename                                    ";

// Pads a name to the 43-character filename column used in the expected rows.
std::string padded(const std::string& name) { return name + std::string(43 - name.size(), ' '); }

TEST(Ranking, TwoSpeedsPerFile) {
    Session session;
    const AppSettings app;
    // The extension is dropped from the name, so both "fast.sbp" entries belong to the row "fast";
    // the last argument asks for two values per file.
    AddToRanking(session, app, "fast.sbp", 34.0, 2);
    AddToRanking(session, app, "fast.sbp", 36.0, 2);
    AddToRanking(session, app, "slow.gpx", 30.0, 2);
    // 9 km/h is 4.86 knots, under the 5-knot floor, so slower.gpx gets no row.
    AddToRanking(session, app, "slower.gpx", 9.0, 2);  // below 5 knots: not ranked
    AddToRanking(session, app, "slow.gpx", 20.0, 2);
    AddToRanking(session, app, "slow.gpx", 10.0, 2);  // falls off: two values kept
    // Each value is shown in km/h and in knots (36 / 1.852 = 19.438); the M column is the mean,
    // (30 + 20) / 2 = 25 for slow.
    const std::string expected = "\n*** ranking (2 fastest 10sec runs)" + kRankHead +
                                 "[km/h] 1 [knots]  [km/h] 2 [knots]    [km/h] M [knots]\n"
                                 "  1  " +
                                 padded("fast") +
                                 " 36.000   19.438   34.000   18.359     35.000   18.898\n"
                                 "  2  " +
                                 padded("slow") + " 30.000   16.199   20.000   10.799     25.000   13.499\n";
    EXPECT_EQ(session.results.rankingText, expected);
}

TEST(Ranking, OneAndThreeValuesWithTimeLimits) {
    Session session;
    // Limits are given in seconds. Once set, they add a time-limits line above the title, and that
    // line is still there after ResetRanking.
    session.startLimit = kStart / 1000;
    session.stopLimit = kStart / 1000 + 3600;
    session.analysis.currentCategory = kCategoryMaximum;
    const AppSettings app;
    AddToRanking(session, app, "a.txt", 40.0, 1);
    AddToRanking(session, app, "b.txt", 50.0, 1);
    EXPECT_EQ(session.results.rankingText, "\ntime limits: 22:13 - 23:13\n*** ranking (fastest speed)" + kRankHead +
                                               "    [km/h]   [knots]\n"
                                               "  1  " +
                                               padded("b") +
                                               "     50.000   26.998\n"
                                               "  2  " +
                                               padded("a") + "     40.000   21.598\n");
    ResetRanking(session);
    EXPECT_TRUE(session.results.rankingText.empty());
    session.analysis.currentCategory = kCategory500m;
    // 37.04 km/h is 20 knots. This category shows knots only, and the two missing values print as
    // 0 and count in the average: 20 / 3 = 6.667.
    AddToRanking(session, app, "c.txt", 37.04, 3);
    EXPECT_EQ(session.results.rankingText, "\ntime limits: 22:13 - 23:13\n*** ranking (500m)" + kRankHead +
                                               "[knots]  [knots]  [knots]  [knots(Avg)]\n"
                                               "  1  " +
                                               padded("c") + " 20.000    0.000    0.000      6.667\n");
}

TEST(Ranking, ValuesAreKeptInSinglePrecision) {
    Session session;
    session.analysis.currentCategory = kCategoryMaximum;
    AddToRanking(session, AppSettings{}, "f", 36.0006, 1);
    // 36.0006f is 36.000598907..., which prints one digit lower than the double.
    EXPECT_NE(session.results.rankingText.find(" 36.001   19.439\n"), std::string::npos);
    // The stored value is the float itself, not the rounded text.
    EXPECT_EQ(session.results.ranking.entries[0].values[0], 36.0006f);
}

TEST(Ranking, CourseOfGatesIsRankedByTimeLowestFirst) {
    Session session;
    session.analysis.currentCategory = kCategoryGates;
    // Six gate points are titled as three gates.
    session.gates.gatePointCount = 6;
    const AppSettings app;
    // x's two times are listed lowest first and average (58.25 + 61.5) / 2 = 59.875; y ranks above
    // x because its 3.0 s is lower.
    AddToRanking(session, app, "x.gpx", 61.5, 3);
    AddToRanking(session, app, "x.gpx", 58.25, 3);
    AddToRanking(session, app, "y.gpx", 3.0, 3);  // times are never ignored
    // A missing pass is no time of 0 s: the average is that of the times there are.
    EXPECT_EQ(session.results.rankingText, "\n*** ranking (3 gates)" + kRankHead +
                                               "[s]     [s]     [s]     [s(Avg)]\n"
                                               "  1  " +
                                               padded("y") +
                                               "  3.000    0.000    0.000      3.000\n"
                                               "  2  " +
                                               padded("x") + " 58.250   61.500    0.000     59.875\n");
}

TEST(Ranking, GateTitles) {
    struct Case {
        int points;
        bool entry;
        double trackLength;
        const char* title;
    };
    // The cases show that two points give "gates" with the track length taken as positive, and
    // four with an entry gate also give "gates". Four without an entry gate give "buoy-gates", and
    // no gate points give only the length.
    const Case cases[] = {{2, false, -250, "\n*** ranking (gates 250m)"},
                          {4, true, 500, "\n*** ranking (gates 500m)"},
                          {4, false, 1852, "\n*** ranking (buoy-gates 1852m)"},
                          {0, false, 500, "\n*** ranking (0m)"}};
    for (const Case& c : cases) {
        Session session;
        session.analysis.currentCategory = kCategoryGates;
        session.gates.gatePointCount = c.points;
        session.gates.entryGate = c.entry;
        session.gates.trackLength = c.trackLength;
        AddToRanking(session, AppSettings{}, "g", 30.0, 1);
        // rfind with position 0 checks that the text begins with the title.
        EXPECT_EQ(session.results.rankingText.rfind(c.title, 0), 0u) << c.title;
    }
}

TEST(Ranking, LongFileNamesAreCutByCharacters) {
    Session session;
    session.analysis.currentCategory = kCategoryMaximum;
    // "Ü" takes two bytes in UTF-8. Cutting at 43 characters keeps "Überfahrt-" plus 33 x, one x
    // more than a 43-byte cut would keep, and the full-width name leaves no padding.
    const std::string name = "Überfahrt-" + std::string(40, 'x') + ".gpx";
    AddToRanking(session, AppSettings{}, name, 30.0, 1);
    EXPECT_NE(session.results.rankingText.find("  1  Überfahrt-" + std::string(33, 'x') + "     30.000"),
              std::string::npos);
}

TEST(Ranking, DetermineMaxSpeedRanksSeveralFiles) {
    // The names come from the paths with either slash or backslash as separator and without the
    // extension; wednesday at 7 km/h (3.78 knots) is below the floor and gets no row.
    Session session = SessionBuilder()
                          .file(1000, testing::deviceSpeedFlags(), SourceFormat::Nmea, "/logs/monday.nmea")
                          .segment(kStart, steady(40, 1000, 36))
                          .file(1000, testing::deviceSpeedFlags(), SourceFormat::Nmea, "C:\\logs\\tuesday.nmea")
                          .segment(kStart, steady(40, 1000, 40))
                          .file(1000, testing::deviceSpeedFlags(), SourceFormat::Nmea, "/logs/wednesday.nmea")
                          .segment(kStart, steady(40, 1000, 7))  // below the minimum speed
                          .take();
    session.analysis.useDopplerSpeeds = true;
    session.analysis.oneRunPerLeg = false;
    // One value per file, so the title reads "fastest 10sec run" and the table has single columns.
    session.analysis.rankingAverages = 1;
    testing::analyse(session);
    EXPECT_EQ(session.results.rankingText, "\n*** ranking (fastest 10sec run)" + kRankHead +
                                               "    [km/h]   [knots]\n"
                                               "  1  " +
                                               padded("tuesday") +
                                               "     40.000   21.598\n"
                                               "  2  " +
                                               padded("monday") + "     36.000   19.438\n");
}

TEST(Ranking, OtherCategoriesAreTitledWithTheirWindow) {
    Session session;
    session.analysis.currentCategory = kCategory30min;
    AddToRanking(session, AppSettings{}, "f", 30.0, 1);
    // The 30min category appears in the title as its window number 1800 followed by m.
    EXPECT_EQ(session.results.rankingText.rfind("\n*** ranking (1800m)", 0), 0u);
}

}  // namespace
}  // namespace velarun
