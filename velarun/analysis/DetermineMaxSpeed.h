#pragma once

#include "velarun/analysis/RunSearch.h"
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
};

// The full analysis of the selected data: speeds and status of every point, the best runs of
// every searched category (at most maxRows each), the results report and the cross-file
// ranking. Does nothing while a pass is already running.
void DetermineMaxSpeed(Session& session, const AppSettings& app, int maxRows, AnalysisServices& services);

}  // namespace velarun
