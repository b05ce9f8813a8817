/*
 * Builds the one-line version text from the program name, product, build version and, when the
 * commit text is not empty, the commit.
 */
#include "velarun/analysis/report/ProgramVersion.h"

#include "velarun/BuildInfo.h"
#include "velarun/analysis/AnalysisTexts.h"

namespace velarun {

std::string programVersionText(const std::string& programName) {
    std::string text = programName + " (" + analysis_texts::kProduct + ") build " + build_info::kVersion;
    if (*build_info::kCommit != '\0') text += std::string(", commit ") + build_info::kCommit;
    return text;
}

}  // namespace velarun
