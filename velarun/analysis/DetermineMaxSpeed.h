#pragma once

#include "velarun/analysis/runsearch/RunSearch.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/platform/Clock.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// What an analysis pass needs beyond the document: the person (messages and the status bar),
// a clock for the timing text, and the search of candidate runs (FastRunSearch when none is
// given; ReferenceRunSearch gives the same results the slow way).
struct AnalysisServices {
    UserInterface& ui;
    Clock& clock;
    RunSearch* runSearch = nullptr;
    // Also search the shown category and enter its runs into the cross-file ranking when one
    // file is loaded, so that rankings of files analysed one at a time can be merged.
    bool rankEveryFile = false;
    // Search nothing but the shown category (a batch that keeps only the ranking of each file).
    bool rankedCategoryOnly = false;
};

// The full analysis of the selected data: speeds and status of every point, the best runs of
// every searched category (at most maxRows each), the results report and the cross-file
// ranking. Does nothing while a pass is already running.
void DetermineMaxSpeed(Session& session, const AppSettings& app, int maxRows, AnalysisServices& services);

}  // namespace velarun
