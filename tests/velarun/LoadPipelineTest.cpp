/*
 * Runs whole loads through LoadFiles and ReadGPSFiles on NMEA logs written by steadyLog. It checks
 * recognition by file extension, the analysis settings taken from the first file's rate, the
 * questions asked when two files load, and how sample intervals are chosen. LoadResult gathers the
 * session, the scripted user interface and a count of analysis callbacks, so a test can tell
 * whether analysis followed the read. The tests that pass answers use LoadedSession instead.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "support/NmeaLines.h"
#include "velarun/load/LoadFiles.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// A log at `stepMs` intervals starting at 12:00:00.
std::string steadyLog(int points, int stepMs, int startHour = 12) {
    std::string text;
    for (int i = 0; i < points; ++i) {
        const int ms = i * stepMs;
        // Point i is at i × stepMs split into hours, minutes and fractional seconds; for 100001
        // points at 100 ms the last, at 10 000 s, lands at 14:46:40.
        text += rmc(startHour + ms / 3600000, ms / 60000 % 60, (ms % 60000) / 1000.0, 10.0);
    }
    return text;
}

struct LoadResult {
    Session session;
    ScriptedUserInterface ui;
    bool ok = false;
    // Incremented by the analysis callback, so it stays 0 when the read fails.
    int analysed = 0;
};

void loadFiles(LoadResult& result, const std::vector<std::string>& paths) {
    AppSettings app;
    // The analysis hook only counts its calls.
    LoadServices services{result.ui, app, [&result](Session&) { ++result.analysed; }, {}};
    result.session.minSpeedKnots = 0;
    result.ok = LoadFiles(result.session, paths, services);
}

}  // namespace

TEST(LoadFiles, UnknownExtensionsAndUnreadableFiles) {
    TempDir dir;
    const std::string good = dir.write("a.nmea", steadyLog(3, 1000));
    const struct {
        std::vector<std::string> paths;
        std::vector<std::string> messages;
    } cases[] = {
        {{dir.write("x.abc", "x")}, {"file extension not recognized!"}},
        {{good, dir.write("y.abc", "x")}, {"file extension not recognized !"}},
        {{dir.write("x.gpxx", "<gpx/>")}, {"file extension not recognized!"}},
        {{good, dir.write("z.log", "x")}, {"file extension not recognized !"}},
        {{good, dir.path("missing.nmea")}, {"cannot open '" + dir.path("missing.nmea") + "'!"}},
        {{dir.write("empty.txt", "")}, {"no trackpoints found !"}},
    };
    // For a first file the message has no space before "!", and for a later file it has one. A
    // .gpxx first file and a .log later file are refused, a missing file cannot be opened, and an
    // empty .txt file has no points. In every case the load fails and keeps nothing, not even the
    // good file's points.
    for (const auto& c : cases) {
        LoadResult result;
        loadFiles(result, c.paths);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.ui.messages, c.messages);
        EXPECT_EQ(result.session.pointCount(), 0u);
        EXPECT_EQ(result.session.segments.size(), 0u);
        EXPECT_EQ(result.analysed, 0);  // nothing follows a failed read
    }
}

// The first file needs its whole extension; later ones are recognised by how theirs begins.
TEST(LoadFiles, LaterFilesAreRecognisedByTheStartOfTheirExtension) {
    TempDir dir;
    LoadResult result;
    // An upper-case .TXT is accepted for the first file, and b.nmea_copy is accepted only because
    // it is not the first.
    loadFiles(result, {dir.write("a.TXT", steadyLog(150, 200)), dir.write("b.nmea_copy", steadyLog(150, 1000, 14))});
    ASSERT_TRUE(result.ok) << ::testing::PrintToString(result.ui.messages);
    EXPECT_EQ(result.session.fileFormats, (std::vector<SourceFormat>{SourceFormat::Nmea, SourceFormat::Nmea}));
    // Each file keeps its own interval, 200 and 1000 ms.
    EXPECT_EQ(result.session.sampleIntervalMs, (std::vector<std::int32_t>{200, 1000}));
}

TEST(LoadFiles, AutomaticSettingsFollowTheFirstFilesRate) {
    TempDir dir;
    const struct {
        int stepMs;
        int interval, maxSpeedError, maxAccel;
        bool gaussian;
    } cases[] = {
        {200, 200, 40, 75, true},
        {1000, 1000, 20, 40, false},
        {100, 100, 40, 150, true},
    };
    // At 200 and 100 ms the speed-error limit is 40 with gaussian errors on, and the acceleration
    // limits are 75 and 150; at 1000 ms they are 20 and 40 with gaussian errors off. Every rate
    // turns on doppler speeds and categories 9, 10 and 15.
    for (const auto& c : cases) {
        LoadResult result;
        loadFiles(result, {dir.write("rate.nmea", steadyLog(150, c.stepMs))});
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.session.sampleIntervalMs[0], c.interval);
        EXPECT_EQ(result.session.analysis.maxSpeedErrorTenths, c.maxSpeedError);
        EXPECT_EQ(result.session.analysis.maxAccelTenths, c.maxAccel);
        EXPECT_EQ(result.session.analysis.gaussianErrors, c.gaussian);
        EXPECT_TRUE(result.session.analysis.useDopplerSpeeds);
        EXPECT_TRUE(result.session.analysis.categoryRequested[9] && result.session.analysis.categoryRequested[10] &&
                    result.session.analysis.categoryRequested[15]);
        // Analysis runs once per successful load.
        EXPECT_EQ(result.analysed, 1);
    }
}

// The run search costs little for a session of any size: a load of more than 100 000 points gets
// the 30 min, 1 hour and 500 m alpha results like a short one.
TEST(LoadFiles, LargeSessionsGetTheLongCategoriesToo) {
    TempDir dir;
    constexpr int kPoints = 100001;
    LoadResult result;
    loadFiles(result, {dir.write("long.nmea", steadyLog(kPoints, 100))});
    ASSERT_TRUE(result.ok);
    // Every point is kept.
    ASSERT_EQ(result.session.pointCount(), static_cast<std::size_t>(kPoints));
    for (int category : {9, 10, 15}) EXPECT_TRUE(result.session.analysis.categoryRequested[category]) << category;
}

TEST(DefaultSelection, TwoFilesOfEqualRateAskBothQuestions) {
    TempDir dir;
    const std::string a = dir.write("a.nmea", steadyLog(150, 200));
    const std::string b = dir.write("b.nmea", steadyLog(150, 200, 13));
    // The answers refuse averaging and accept concatenation; the two logs start at 12:00 and
    // 13:00.
    LoadedSession loaded({a, b}, 0, 0, {false, true});
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.ui.questions,
              (std::vector<std::string>{"average results from two GPS devices?", "concatenate files?"}));
    // Concatenated files count as one: every track takes file index 0, while each segment keeps
    // the file it came from.
    EXPECT_EQ(loaded.session.fileCount, 1);
    EXPECT_EQ(loaded.session.selectedFiles, (std::vector<int>{0, 1}));
    for (const auto& info : loaded.session.trackInfos) EXPECT_EQ(info.fileIndex, 0);
    EXPECT_EQ(loaded.session.segments[1].sourceFile, 1);
    EXPECT_FALSE(loaded.session.averageTwoUnits);
}

TEST(DefaultSelection, AveragingWarnsAboutDifferentFirmware) {
    TempDir dir;
    const std::string a = dir.write("a.nmea", steadyLog(150, 200));
    const std::string b = dir.write("b.nmea", steadyLog(150, 200));
    Session session;
    session.minSpeedKnots = 0;
    // The firmware is set before reading, and it is what the warning compares.
    session.identity.firmware = {"1.2", "1.3"};
    ScriptedUserInterface ui;
    // A yes to averaging means concatenation is not asked, and the two files stay separate.
    ui.answers = {true};
    ASSERT_TRUE(ReadGPSFiles(session, {a, b}, ui));
    EXPECT_EQ(ui.questions, (std::vector<std::string>{"average results from two GPS devices?"}));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"units have different firmware versions\n1.2 != 1.3"}));
    EXPECT_TRUE(session.averageTwoUnits);
    EXPECT_EQ(session.fileCount, 2);
}

TEST(DefaultSelection, DifferentRatesAskNothing) {
    TempDir dir;
    const std::string a = dir.write("a.nmea", steadyLog(150, 200));
    const std::string b = dir.write("b.nmea", steadyLog(150, 1000, 14));
    // Rates of 200 and 1000 ms differ, so neither question is asked, even with both answers set to
    // yes.
    LoadedSession loaded({a, b}, 0, 0, {true, true});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.questions.empty());
    EXPECT_EQ(loaded.session.sampleIntervalMs, (std::vector<std::int32_t>{200, 1000}));
    EXPECT_EQ(loaded.session.fileCount, 2);
}

TEST(DefaultSelection, ShortSegmentsAmongSeveralTakeTheSmallestStep) {
    TempDir dir;
    // Mostly 1 s steps with one 200 ms step: a short segment among several takes the smallest
    // step, a long one the most frequent.
    std::string text = steadyLog(20, 1000) + rmc(12, 0, 19.2, 10);
    const std::string shortFile = dir.write("short.nmea", text);
    const std::string longFile = dir.write("long.nmea", steadyLog(150, 1000, 15));
    LoadedSession loaded({shortFile, longFile});
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.session.sampleIntervalMs, (std::vector<std::int32_t>{200, 1000}));
    LoadedSession alone({shortFile});
    // Loaded alone, the same file is not among several and takes its most frequent step.
    EXPECT_EQ(alone.session.sampleIntervalMs, (std::vector<std::int32_t>{1000}));
}

TEST(ReadGPSFiles, FileWithoutPointsAddsNoSegmentButItsTrack) {
    TempDir dir;
    const std::string a = dir.write("a.nmea", steadyLog(3, 1000));
    // A file holding only a comment line reads without points.
    const std::string empty = dir.write("b.txt", "# nothing\r\n");
    LoadedSession loaded({a, empty});
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.session.segments.size(), 1u);
    ASSERT_EQ(loaded.session.trackInfos.size(), 2u);
    // An NMEA track gets the text "no trackname", and the second file still gets a track with its
    // own index.
    EXPECT_EQ(loaded.session.trackInfos[0].text, "no trackname");
    EXPECT_EQ(loaded.session.trackInfos[1].fileIndex, 1);
}
