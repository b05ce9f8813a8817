/*
 * Offers the result file dialog types, picks which report text to save and writes it with every
 * line end as CR LF.
 */
#include "velarun/analysis/report/SaveResults.h"

#include "libs/files/SafeFile.h"
#include "velarun/analysis/AnalysisTexts.h"

namespace velarun {

std::vector<FileType> resultFileTypes() {
    using namespace analysis_texts;
    return {{kResultFileFilter, kResultFilePattern}, {kAllFilesFilter, kAllFilesPattern}};
}

const std::string& textToSave(const Session& session) {
    // One file, one selected segment or two averaged units mean a single data set and the results
    // text; otherwise the ranking text is saved.
    const bool oneDataSet = session.fileCount == 1 || session.selectedSegments.size() == 1 || session.averageTwoUnits;
    return oneDataSet ? session.results.resultsText : session.results.rankingText;
}

bool SaveResults(const std::string& text, const std::string& path, int* error) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Each LF gets a CR written before it; the reserve above allows about one line end per 16
        // characters.
        if (c == '\n') out += '\r';
        out += c;
    }
    return files::writeWholeFile(path, out, error);
}

}  // namespace velarun
