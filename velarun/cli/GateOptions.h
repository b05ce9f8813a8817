#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>

#include "velarun/analysis/gates/GateAnalysis.h"
#include "velarun/cli/TerminalUserInterface.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun::cli {

// The gate commands of the program's menus, given on the command line: load a gate file, pick
// a track length and a gate width, constrain the analysis to the gates. Applied in that order
// after the files were loaded and analysed.
struct GateOptions {
    std::string gateFile;
    std::optional<int> trackLength;
    std::optional<int> gateWidth;
    bool constrain = false;
    bool buoyPositions = false;

    void addTo(CLI::App& command);
    // Only "--gates FILE" (the upload command's gate option).
    void addGateFileTo(CLI::App& command);
    // Runs the commands on the analysed session; `reanalyse` runs the whole analysis again.
    // False when they are refused (gates with two averaged units).
    bool apply(Session& session, const AppSettings& app, TerminalUserInterface& ui,
               const std::function<void(Session&)>& reanalyse) const;
};

// The gate analysis as the program runs it after a gate command, its status texts shown.
GateAnalysisOutcome runGateAnalysis(Session& session, const AppSettings& app, TerminalUserInterface& ui,
                                    bool withReport);

}  // namespace velarun::cli
