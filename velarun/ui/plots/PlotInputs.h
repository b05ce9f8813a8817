#pragma once

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/ui/plots/PlotState.h"

namespace velarun {

// What every plot reads: the document, the program's settings (line style, colours, rows,
// minimum speed) and the document's plot state.
struct PlotInputs {
    const Session& session;
    const AppSettings& app;
    const PlotSettings& plots;
};

}  // namespace velarun
