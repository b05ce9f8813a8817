/*
 * Tests the results text that the analysis leaves in session.results.resultsText. It starts with a
 * header of version, file names, settings lines, time limits and totals, then one section per
 * category with its best rows and the averages over the best 2, 3 and 5. Cases cover one file with
 * the default categories, two averaged devices with speed errors, and rebuilding the text with
 * ResultsReportHeader and ResultsReportSections. Further cases cover settings that change each
 * header line and heading, and several files, where only the current category is reported and
 * searched.
 */
#include <gtest/gtest.h>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/report/ResultsReport.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;

constexpr std::int64_t kStart = 1700000000000;  // 22:13:20 UTC

// The averages lines of a category whose one row is 36 km/h, and of an empty one.
const char* const kAverages36 =
    "average[2]:  18.000km/h   9.719knots\n"
    "average[3]:  12.000km/h   6.479knots\n"
    "average[5]:   7.200km/h   3.888knots\n";
// An empty category still prints all three averages, as zero.
const char* const kNoAverages =
    "average[2]:   0.000km/h   0.000knots\n"
    "average[3]:   0.000km/h   0.000knots\n"
    "average[5]:   0.000km/h   0.000knots\n";

TEST(ResultsReport, OneFileWithTheDefaultCategories) {
    // 130 s at 36 km/h: every category holds one run (one per leg) starting at point 2.
    Session session = SessionBuilder().file(1000).segment(kStart, steady(130, 1000, 36)).take();
    session.analysis.useDopplerSpeeds = true;
    testing::analyse(session);
    const std::string expected = std::string(
                                     "Velarun V6.197\n"
                                     "filename: /data/track1.nmea\n"
                                     "altitude(s) not considered\n"
                                     "accumulated Doppler speeds\n"
                                     "cubic spline integration (10s), one run per leg\n"
                                     "total time: 2min, total length: 1.290km\n"
                                     "\nmax:\n"
                                     "  time        m   [knots]\n"
                                     "22:13:22    10.0  19.438\n") +
                                 kAverages36 +
                                 "\n100m:\n"
                                 "  time        m   [knots]\n"
                                 "22:13:31   100.0  19.438\n" +
                                 kAverages36 +
                                 "\n250m:\n"
                                 "  time        m   [knots]\n"
                                 "22:13:46   250.0  19.438\n" +
                                 kAverages36 +
                                 "\n500m:\n"
                                 "  time        m   [knots]\n"
                                 "22:14:11   500.0  19.438\n" +
                                 kAverages36 +
                                 "\n1852m:\n"
                                 "  time        m   [knots]\n" +
                                 kNoAverages +
                                 "\n2s:\n"
                                 "  time        m   [knots]\n"
                                 "22:13:23    20.0  19.438\n" +
                                 kAverages36 +
                                 "\n10s:\n"
                                 "  time        m   [knots]\n"
                                 "22:13:32   100.0  19.438\n" +
                                 kAverages36;
    EXPECT_EQ(session.results.resultsText, expected);
}

// Two devices side by side, 50 m apart, whose speeds come with an accuracy of 0.5 km/h,
// to be averaged.
Session twoDevicesWithSpeedAccuracy() {
    // deviceSpeedFlags plus the speed-accuracy flag, shared by both files.
    FileDataFlags flags = testing::deviceSpeedFlags();
    flags.hasSpeedAccuracy = true;
    Session session = SessionBuilder()
                          .file(1000, flags)
                          .segment(kStart, steady(60, 1000, 36))
                          .file(1000, flags)
                          .segment(kStart, steady(60, 1000, 36), 50.0001)
                          .take();
    // Every point of both devices gets an accuracy of 0.5 km/h.
    for (TrackPoint& point : session.points.all()) point.speedAccuracy = 0.5;
    session.analysis.useDopplerSpeeds = true;
    session.averageTwoUnits = true;
    return session;
}

TEST(ResultsReport, TwoDevicesWithSpeedErrors) {
    Session session = twoDevicesWithSpeedAccuracy();
    // A unit factor of 1.0 prints km/h.
    session.analysis.unitFactor = 1.0;
    // Only 2s is requested, yet the max section is printed too.
    session.analysis.categoryRequested.fill(false);
    session.analysis.categoryRequested[kCategory2s] = true;
    testing::analyse(session);
    // The common period became the time limits; the totals are halved.
    const std::string expected =
        "Velarun V6.197\n"
        "filename: /data/track1.nmea\n"
        "filename: /data/track2.nmea\n"
        "altitude(s) not considered\n"
        "accumulated Doppler speeds\n"
        "cubic spline integration (10s), one run per leg\n"
        "time limits: 22:13 - 22:14\n"
        "total time: 0min, total length: 0.590km\n"
        "\nmax:\n"
        "  time        m   [km/h]\n"
        "22:13:22    10.0  36.000+/-0.354 36.000+/-0.500  36.000+/-0.500\n" +
        std::string(kAverages36) +
        "\n2s:\n"
        "  time        m   [km/h]\n"
        "22:13:23    20.0  36.000+/-0.354 36.000+/-0.500  36.000+/-0.500\n" +
        kAverages36;
    // The first error combines both devices as sqrt(0.5² + 0.5²) / 2 = 0.354, and the next two are
    // each device's 0.5. The total length is 2 × 590 m, halved.
    EXPECT_EQ(session.results.resultsText, expected);
    // The run's stored error stays the device value 0.5, the one printed in the second column.
    EXPECT_DOUBLE_EQ(session.results.bestRuns.at(kCategory2s, 0).error, 0.5);
}

// The report is read from the session as the analysis left it: built again it is the same
// text, and a row's error is printed as the table holds it.
TEST(ResultsReport, IsAFunctionOfTheAnalysedSession) {
    Session session = twoDevicesWithSpeedAccuracy();
    testing::analyse(session);
    const Session& analysed = session;
    // The header plus the sections, built again from the analysed session, must equal the stored
    // text, and a second build must equal the first.
    const std::string once = ResultsReportHeader(analysed) + ResultsReportSections(analysed, 10);
    EXPECT_EQ(once, analysed.results.resultsText);
    EXPECT_EQ(ResultsReportHeader(analysed) + ResultsReportSections(analysed, 10), once);

    // 1.852 × 0.25 km/h is 0.25 knots, printed in the third column. The first error becomes
    // sqrt(0.270² + 0.250²) / 2 = 0.184, where 0.270 is the 0.5 km/h of the second column in
    // knots.
    session.results.bestRuns.at(kCategoryMaximum, 0).error2 = 1.852 * 0.25;
    const std::string sections = ResultsReportSections(analysed, 10);
    EXPECT_NE(sections.find("19.438+/-0.184 19.438+/-0.270  19.438+/-0.250\n"), std::string::npos) << sections;
}

TEST(ResultsReport, SettingsLinesAndHeadingsOfEveryKind) {
    // FileDataFlags{} leaves out device speed and Doppler is turned off, so the speeds are
    // "projected (straight)" ones.
    Session session = SessionBuilder().file(1000, FileDataFlags{}).segment(kStart, steady(100, 1000, 36)).take();
    AnalysisSettings& settings = session.analysis;
    settings.useDopplerSpeeds = false;
    // Using altitude removes the "altitude(s) not considered" line. Integration mode 1 prints
    // "trapezoidal integration (2/10s)", interpolation adds "linear interpolation", and without
    // one run per leg that phrase is left out.
    settings.useAltitude = true;
    settings.projectedSpeeds = true;
    settings.interpolate = true;
    settings.oneRunPerLeg = false;
    settings.integrationMode = 1;
    // 1.609344 is the number of km per mile, so the headings read [mph].
    settings.unitFactor = 1.609344;
    settings.categoryRequested.fill(false);
    for (int c : {kCategoryUserDistance, kCategory30min, kCategory12hours, kCategoryUserDuration, kCategoryAlpha1000})
        settings.categoryRequested[static_cast<std::size_t>(c)] = true;
    // A user distance of 1500 is titled "1500m" with an s column, and a user duration of 90 is
    // titled "1.5min". The alpha category shows its radius as "alpha 1000/35m".
    settings.categoryWindow[kCategoryUserDistance] = 1500;
    settings.categoryWindow[kCategoryUserDuration] = 90;
    settings.alphaRadius = 35;
    session.startLimit = kStart / 1000 + 3600;  // after the data: nothing is used
    session.stopLimit = kStart / 1000 + 7200;
    testing::analyse(session);
    const std::string expected =
        std::string(
            "Velarun V6.197\n"
            "filename: /data/track1.nmea\n"
            "projected (straight) speeds\n"
            "trapezoidal integration (2/10s), linear interpolation, \n"
            "time limits: 23:13 - 00:13\n"
            "total time: 0min, total length: 0.000km\n"
            "\nmax:\n  time        m   [mph]\n") +
        kNoAverages + "\n1500m:\n  time        s   [mph]\n" + kNoAverages + "\n30min:\n  time        m   [mph]\n" +
        kNoAverages + "\n12hours:\n  time        m   [mph]\n" + kNoAverages + "\n1.5min:\n  time        m   [mph]\n" +
        kNoAverages + "\nalpha 1000/35m:\n  time        m   [mph]\n" + kNoAverages;
    // The max section is printed although it was not requested.
    EXPECT_EQ(session.results.resultsText, expected);
}

TEST(ResultsReport, SeveralFilesReportOnlyTheCurrentCategory) {
    Session session = SessionBuilder()
                          .file(1000)
                          .segment(kStart, steady(30, 1000, 36))
                          .file(1000)
                          .segment(kStart, steady(30, 1000, 40))
                          .take();
    session.analysis.useDopplerSpeeds = true;
    // Only the current category, 2s, is analysed for several files.
    session.analysis.currentCategory = kCategory2s;
    session.analysis.unitFactor = 1.0;
    // 40 km/h over 2 s covers 22.2 m. The averages are over both rows: 76 / 2 = 38, 76 / 3 =
    // 25.333 and 76 / 5 = 15.2 km/h.
    testing::analyse(session);
    // Runs of both files merged by speed; no file names and no totals.
    const std::string expected =
        "Velarun V6.197\n"
        "altitude(s) not considered\n"
        "accumulated Doppler speeds\n"
        "cubic spline integration (10s), one run per leg\n"
        "\n2s:\n"
        "  time        m   [km/h]\n"
        "22:13:23    22.2  40.000\n"
        "22:13:23    20.0  36.000\n"
        "average[2]:  38.000km/h  20.518knots\n"
        "average[3]:  25.333km/h  13.679knots\n"
        "average[5]:  15.200km/h   8.207knots\n";
    EXPECT_EQ(session.results.resultsText, expected);
    // With these two files only the current category is searched, so 10s is not.
    EXPECT_FALSE(session.results.searched[kCategory10s]);
}

}  // namespace
}  // namespace velarun
