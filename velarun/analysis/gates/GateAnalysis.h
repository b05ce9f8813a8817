#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

struct GateAnalysisOutcome {
    bool ran = false;    // false when there are too few points or gate points to do anything
    std::string report;  // the gate report, when it was asked for
    // Path length (metres) of each row of category 0, in the order of the rows.
    std::vector<double> pathLengths;
    // Course modes: the instants (ms) of the recorded pass: its start crossing, then each gate
    // crossing (several gates) or its finish (buoy course). Empty when no pass was found.
    std::vector<std::int64_t> crossingInstants;
};

// Whether the gate analysis has anything to do: enough points, and gate points for the mode.
bool GateAnalysisApplies(const Session& session);

// Finds every pass through the gates in the selected segments of the analysed session (run
// after the speed pass): category 0 rows per file with their error estimates, the crossing
// record, the marked points, the status text and, while the gates category is shown, the
// cross-file ranking.
GateAnalysisOutcome AnalyseGates(Session& session, const AppSettings& app, int maxRows, UserInterface& ui,
                                 bool withReport);

// "Save Results" in the gates category, once the file was chosen (nothing when the dialog was
// cancelled; ask only when GateAnalysisApplies): runs the gate analysis and writes its report
// with CR LF line ends. A cancelled dialog still runs the analysis; a file that cannot be
// written is skipped silently.
void SaveGateReport(Session& session, const AppSettings& app, int maxRows, UserInterface& ui,
                    const std::optional<std::string>& path);

}  // namespace velarun
