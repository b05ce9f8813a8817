/*
 * Supports the "Save Results" command: the dialog's type list, the text chosen by isOneDataSet,
 * and a whole-file write through writeTextFile.
 */
#include "velarun/export/SaveResults.h"

#include "libs/text/OutputFile.h"
#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/model/OneDataSet.h"

namespace velarun {

std::vector<FileType> resultFileTypes() {
    using namespace analysis_texts;
    return {{kResultFileFilter, kResultFilePattern}, {kAllFilesFilter, kAllFilesPattern}};
}

const std::string& textToSave(const Session& session) {
    // Returns a reference into the session, valid only while the session lives.
    return isOneDataSet(session) ? session.results.resultsText : session.results.rankingText;
}

bool SaveResults(const std::string& text, const std::string& path, int* error) {
    return writeTextFile(path, text, error);
}

}  // namespace velarun
