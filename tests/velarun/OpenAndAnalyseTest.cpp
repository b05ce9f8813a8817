/*
 * Drives OpenAndAnalyse and ReopenAndAnalyse on a sample NMEA log, through a user interface that
 * records each progress step and can ask for a stop after any of them. The expected progress order
 * is byte counts while reading, then one step per analysed category, then one final step with
 * total 0. The stop flag is read by the cancel callback passed in OpenServices. Cancelling at a
 * chosen step, or a failed open, must leave the earlier document, its paths and its report
 * untouched, and a reopen must reuse the document's own settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/Analysis.h"
#include "support/ScriptedUserInterface.h"
#include "velarun/session/OpenAndAnalyse.h"

namespace velarun {
namespace {

using testing::FakeClock;
using testing::ScriptedUserInterface;

// Built from the VELARUN_TEST_DATA directory, so it depends on the samples folder two levels above
// it.
const std::string kSample = std::string(VELARUN_TEST_DATA) + "/../../samples/session.nmea";

struct ProgressStep {
    long long done;
    long long total;
};

// Records every progress step and asks the test whether to stop after it.
class ProgressUserInterface : public ScriptedUserInterface {
public:
    std::vector<ProgressStep> steps;
    // By default it never stops, so a plain open runs to the end.
    std::function<bool(const ProgressStep&)> stopAfter = [](const ProgressStep&) { return false; };
    bool stopped = false;

    void showProgress(long long done, long long total) override {
        steps.push_back({done, total});
        if (stopAfter(steps.back())) stopped = true;
    }
};

// Each call gets a fresh FakeClock and AppSettings. The cancel callback returns ui.stopped, so a
// stop set inside showProgress takes effect at the next cancel check.
OpenOutcome open(Session& document, const std::vector<std::string>& files, ProgressUserInterface& ui) {
    FakeClock clock;
    AppSettings app;
    OpenServices services{ui, clock, app, [&] { return ui.stopped; }};
    OpenRequest request;
    request.files = files;
    return OpenAndAnalyse(document, request, services);
}

TEST(OpenAndAnalyse, ReportsBytesWhileReadingThenCategoriesThenEnds) {
    ProgressUserInterface ui;
    Session document;
    ASSERT_EQ(open(document, {kSample}, ui), OpenOutcome::Opened);
    EXPECT_GT(document.pointCount(), 10000u);
    EXPECT_FALSE(document.results.resultsText.empty());

    const auto bytes = static_cast<long long>(std::filesystem::file_size(kSample));
    std::size_t k = 0;
    long long lastDone = -1;
    int readSteps = 0;
    // Reading steps are recognised by a total equal to the file's size in bytes; their done counts
    // must not decrease or pass that size.
    for (; k < ui.steps.size() && ui.steps[k].total == bytes; ++k, ++readSteps) {
        EXPECT_GE(ui.steps[k].done, lastDone) << "step " << k;
        EXPECT_LE(ui.steps[k].done, bytes);
        lastDone = ui.steps[k].done;
    }
    EXPECT_GE(readSteps, 4) << "the file start and one step per few thousand points";
    EXPECT_GT(lastDone, bytes / 2);

    int categorySteps = 0;
    // Category steps have a total of 1 to 16 and count done upward from 0, one step per category.
    for (; k < ui.steps.size() && ui.steps[k].total > 0 && ui.steps[k].total < 17; ++k, ++categorySteps)
        EXPECT_EQ(ui.steps[k].done, categorySteps);
    EXPECT_GT(categorySteps, 3);
    // Exactly one step may follow the categories: the closing one, whose total is 0.
    ASSERT_EQ(k + 1, ui.steps.size()) << "nothing after the analysis but the end of the display";
    EXPECT_EQ(ui.steps.back().total, 0);
}

// A cancel at any point of the work, or a failure, leaves the open document as it was, and the
// messages of cancelled work are not shown.
TEST(OpenAndAnalyse, CancelledOrFailedOpenKeepsTheDocument) {
    ProgressUserInterface first;
    Session document;
    ASSERT_EQ(open(document, {kSample}, first), OpenOutcome::Opened);
    const std::size_t points = document.pointCount();
    const std::string results = document.results.resultsText;
    const auto bytes = static_cast<long long>(std::filesystem::file_size(kSample));

    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::function<bool(const ProgressStep&)> stopAfter;
        OpenOutcome outcome;
        std::size_t messages;
    };
    // The stop conditions pick the moment: the very first step, a third of the bytes read, the end
    // of the first of two files, or the third category step. The missing file stops nothing and
    // must fail with one message.
    const std::vector<Case> cases{
        {"before the first file", {kSample, kSample}, [](const ProgressStep&) { return true; },
         OpenOutcome::Cancelled, 0},
        {"inside a file", {kSample}, [&](const ProgressStep& s) { return s.done > bytes / 3; },
         OpenOutcome::Cancelled, 0},
        {"between files", {kSample, kSample}, [&](const ProgressStep& s) { return s.done >= bytes; },
         OpenOutcome::Cancelled, 0},
        {"between categories", {kSample}, [](const ProgressStep& s) { return s.total > 0 && s.total < 17 && s.done == 2; },
         OpenOutcome::Cancelled, 0},
        {"missing file", {"/nonexistent/track.nmea"}, [](const ProgressStep&) { return false; },
         OpenOutcome::Failed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressUserInterface ui;
        ui.stopAfter = c.stopAfter;
        // Opening two files asks two yes/no questions, and both answers are no.
        ui.answers = {false, false};  // neither averaging nor concatenating two files
        EXPECT_EQ(open(document, c.files, ui), c.outcome);
        EXPECT_EQ(ui.messages.size(), c.messages);
        EXPECT_EQ(document.pointCount(), points);
        EXPECT_EQ(document.filePaths, std::vector<std::string>{kSample});
        EXPECT_EQ(document.results.resultsText, results);
    }
}

// A reload reads the document's own files again under the document's settings.
TEST(OpenAndAnalyse, ReopenKeepsTheDocumentsSettings) {
    ProgressUserInterface ui;
    Session document;
    ASSERT_EQ(open(document, {kSample}, ui), OpenOutcome::Opened);
    const std::size_t pointsAt3Knots = document.pointCount();
    // Raise the minimum read speed to 10 knots and change the unit factor; a reopen that reads
    // with these settings keeps fewer points.
    document.minSpeedKnots = 10;
    document.analysis.unitFactor = 1.0;

    FakeClock clock;
    AppSettings app;
    // No cancel callback is given for the reopen.
    OpenServices services{ui, clock, app, {}};
    ASSERT_EQ(ReopenAndAnalyse(document, services), OpenOutcome::Opened);
    EXPECT_LT(document.pointCount(), pointsAt3Knots);
    EXPECT_EQ(document.minSpeedKnots, 10);
    EXPECT_EQ(document.analysis.unitFactor, 1.0);
}

}  // namespace
}  // namespace velarun
