#pragma once

#include <span>
#include <string>

#include "velarun/analysis/gates/GateMode.h"
#include "velarun/analysis/gates/GatePassSearch.h"
#include "velarun/model/BestRun.h"

namespace velarun {

// The gate report as it grows during an analysis: each file's path, its passes as they are
// found, its best rows and their average, and the ranking at the end.
class GateReport {
public:
    GateReport(GateMode mode, const GateSetup& gates, int maxRows, int rankingAverages);

    void startFile(const std::string& path);
    void addPass(const GatePass& pass);
    // The file's best rows with their path lengths; errors only when they were estimated.
    void addSummary(std::span<const BestRun> rows, std::span<const double> paths, bool withErrors);
    void finish(const std::string& rankingText);

    const std::string& text() const { return text_; }

private:
    // The time a row shows: the measured time in a course, the track length at the row's
    // speed otherwise.
    double rowSeconds(const BestRun& row) const;
    void addClosingLines(std::span<const BestRun> rows);

    const GateMode mode_;
    const double trackLength_;
    const double width_;
    const int gates_;
    const int maxRows_;
    const int rankingAverages_;
    int passNumber_ = 0;
    std::string text_;
};

}  // namespace velarun
