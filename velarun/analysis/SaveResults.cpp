/*
 * Picks the text that "Save Results" writes and writes it to disk with CR LF line ends.
 */
#include "velarun/analysis/SaveResults.h"

#include <cstdio>
#include <memory>

#include "velarun/analysis/AnalysisTexts.h"

namespace velarun {

std::vector<FileType> resultFileTypes() {
    using namespace analysis_texts;
    return {{kResultFileFilter, kResultFilePattern}, {kAllFilesFilter, kAllFilesPattern}};
}

const std::string& textToSave(const Session& session) {
    // Any one of these conditions means a single data set, whose report is saved; otherwise the
    // ranking is saved.
    const bool oneDataSet = session.fileCount == 1 || session.selectedSegments.size() == 1 || session.averageTwoUnits;
    return oneDataSet ? session.results.resultsText : session.results.rankingText;
}

bool SaveResults(const std::string& text, const std::string& path) {
    // The deleter closes the file on every return path.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    std::string out;
    // The extra sixteenth allows for about one inserted CR per 16 characters; more line ends only
    // cost a reallocation.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    // True only when every byte was written.
    return std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
}

}  // namespace velarun
