#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Analysis.h"
#include "support/SessionBuilder.h"
#include "velarun/analysis/Categories.h"
#include "velarun/export/SaveResults.h"
#include "velarun/model/OneDataSet.h"

namespace velarun {
namespace {

using testing::SessionBuilder;
using testing::steady;

constexpr std::int64_t kStart = 1700000000000;

struct Case {
    const char* name;
    std::vector<int> segmentsPerFile;
    bool concatenated;  // the files were joined into file 0
    bool averaging;     // the person asked to average two devices
    std::vector<int> selectedSegments;
    std::vector<int> selectedFiles;
    bool oneDataSet;
    bool filesAsOne;
};

Session sessionOf(const Case& c) {
    SessionBuilder builder;
    for (int segments : c.segmentsPerFile) {
        builder.file(1000);
        for (int s = 0; s < segments; ++s) builder.segment(kStart + s * 120000, steady(60, 1000, 36));
    }
    Session session = builder.take();
    if (c.concatenated) {
        session.fileCount = 1;
        for (TrackInfo& info : session.trackInfos) info.fileIndex = 0;
    }
    session.averageTwoUnits = c.averaging;
    session.selectedSegments = c.selectedSegments;
    session.selectedFiles = c.selectedFiles;
    session.analysis.useDopplerSpeeds = true;
    session.analysis.currentCategory = kCategory10s;
    return session;
}

// The rule, and what the report, "Save Results" and the analysis make of it: the report names
// the files and gives totals exactly for one data set, which is also when the report (not the
// ranking) is saved; every category is searched when the files count as one.
TEST(OneDataSet, OneRuleForTheReportTheSavedTextAndTheSearchedCategories) {
    const Case cases[] = {
        {"one file", {2}, false, false, {0, 1}, {0}, true, true},
        {"two files", {1, 1}, false, false, {0, 1}, {0, 1}, false, false},
        {"one segment of two files", {1, 1}, false, false, {1}, {0, 1}, true, false},
        {"files joined into one", {1, 1}, true, false, {0, 1}, {0}, true, true},
        {"two averaged devices", {1, 1}, false, true, {0, 1}, {0, 1}, true, true},
        {"averaging asked, three segments", {2, 1}, false, true, {0, 1, 2}, {0, 1}, false, true},
        {"averaging asked, one file checked", {2, 1}, false, true, {0, 1}, {0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session = sessionOf(c);
        EXPECT_EQ(isOneDataSet(session), c.oneDataSet);
        EXPECT_EQ(filesCountAsOne(session), c.filesAsOne);

        testing::analyse(session);
        EXPECT_EQ(session.results.twoDevices, averagesTwoDevices(session));
        const std::string& report = session.results.resultsText;
        EXPECT_EQ(report.find("filename: ") != std::string::npos, c.oneDataSet);
        EXPECT_EQ(report.find("total time: ") != std::string::npos, c.oneDataSet);
        EXPECT_EQ(&textToSave(session), c.oneDataSet ? &report : &session.results.rankingText);
        EXPECT_EQ(session.results.searched[kCategoryMaximum], c.filesAsOne);
        EXPECT_TRUE(session.results.searched[kCategory10s]);
    }
}

}  // namespace
}  // namespace velarun
