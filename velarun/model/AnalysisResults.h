#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "velarun/model/AnalysisSettings.h"
#include "velarun/model/BestRun.h"
#include "velarun/model/RankingTable.h"

namespace velarun {

// Extent of the analysed points, written by every speed pass.
struct AnalysisExtent {
    double maxSpeed = 0.0;  // km/h
    double minLongitude = 0.0;
    double maxLongitude = 0.0;
    double minLatitude = 0.0;
    double maxLatitude = 0.0;
    std::int64_t firstTimeMs = 0;
    std::int64_t lastTimeMs = 0;
    std::int64_t totalTimeSec = 0;
    double totalLengthKm = 0.0;
};

// Everything an analysis pass leaves in the document.
struct AnalysisResults {
    AnalysisExtent extent;
    BestRunTable bestRuns;
    std::string resultsText;
    std::string rankingText;
    RankingTable ranking;
    // Categories the last pass searched (their sections are in the report).
    std::array<bool, kCategoryCount> searched{};
    bool twoDevices = false;  // the last pass averaged two devices
    bool outOfMemory = false;
    bool recomputed = false;  // set by every pass; the views clear it when they repaint
    bool running = false;     // re-entry guard
};

}  // namespace velarun
