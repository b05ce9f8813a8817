/*
 * Registers the gate options and applies them to an analysed session. A gate file is read and
 * analysed first. Then track length and gate width are set, and each one reruns the gate analysis
 * once two gate points exist. Last, --constrain reruns the whole analysis. StatusEcho switches the
 * terminal's status echo on for the span of a gate file read or a gate analysis, and switches it
 * off when it leaves scope.
 */
#include "velarun/cli/GateOptions.h"

#include <cstdio>

#include "velarun/analysis/gatefiles/GateFiles.h"
#include "velarun/analysis/gates/GateAnalysis.h"
#include "velarun/cli/CliMessages.h"

namespace velarun::cli {

namespace {

// The values of the program's "Tracklength" and "Gatewidth" menus.
const std::vector<int> kTrackLengths{100, 200, 250, 500, 1852, -250, -500};
// The option checks accept only the values in these lists, so any other length or width is refused
// at parse time.
const std::vector<int> kGateWidths{0, 20, 30, 50, 100, 250, 500, 1000, -20, -40, -60};

// Shows the status texts of the gate commands while it lives.
class StatusEcho {
public:
    explicit StatusEcho(TerminalUserInterface& ui) : ui_(ui) { ui_.echoStatus(true); }
    ~StatusEcho() { ui_.echoStatus(false); }
    // Not copyable, so exactly one object switches the echo off for each one that switched it on.
    StatusEcho(const StatusEcho&) = delete;
    StatusEcho& operator=(const StatusEcho&) = delete;

private:
    TerminalUserInterface& ui_;
};

// A menu value: sets it and, with gates set, runs the gate analysis.
void setGateValue(Session& session, const AppSettings& app, TerminalUserInterface& ui, double& setting, int value) {
    // The value is stored even with fewer than two gate points. It then only acts when a later
    // analysis runs.
    setting = value;
    if (session.gates.gatePointCount >= 2) runGateAnalysis(session, app, ui, false);
}

}  // namespace

void GateOptions::addGateFileTo(CLI::App& command) {
    command.add_option("--gates", gateFile, "load a gate file (.gtx, or .gts) and analyse the passes");
}

void GateOptions::addTo(CLI::App& command) {
    addGateFileTo(command);
    command.add_option("--track-length", trackLength, "gate track length in metres (negative: start-line mode)")
        ->check(CLI::IsMember(kTrackLengths));
    command.add_option("--gate-width", gateWidth, "gate width in metres (0 buoys; negative: opening angle)")
        ->check(CLI::IsMember(kGateWidths));
    command.add_flag("--constrain", constrain, "count only points inside the gate corridor");
    command.add_flag("--buoy-positions", buoyPositions, "print the positions of the gate corners");
}

GateAnalysisOutcome runGateAnalysis(Session& session, const AppSettings& app, TerminalUserInterface& ui,
                                    bool withReport) {
    // The echo stays on for the whole gate analysis and goes off when this returns.
    const StatusEcho echo(ui);
    return AnalyseGates(session, app, app.maxRows, ui, withReport);
}

bool GateOptions::apply(Session& session, const AppSettings& app, TerminalUserInterface& ui,
                        const std::function<void(Session&)>& reanalyse) const {
    if (!gateFile.empty()) {
        // Refused before the file is read. Returning here also skips the track length, gate width
        // and constrain options.
        if (session.averageTwoUnits) {
            ui.showMessage(messages::kGatesWithTwoUnits);
            return false;
        }
        {
            // The inner scope ends the echo after the read; runGateAnalysis switches it on again
            // for the analysis.
            const StatusEcho echo(ui);
            ReadGateFile(gateFile, session.gates, ui);
        }
        runGateAnalysis(session, app, ui, false);
    }
    if (trackLength) setGateValue(session, app, ui, session.gates.trackLength, *trackLength);
    if (gateWidth) setGateValue(session, app, ui, session.gates.gateWidth, *gateWidth);
    if (constrain) {
        // Without two gate points only a note goes to stderr; apply still returns true.
        if (session.gates.gatePointCount < 2) {
            std::fputs(messages::kConstrainWithoutGates, stderr);
        } else {
            session.analysis.constrainToGates = true;
            reanalyse(session);
        }
    }
    return true;
}

}  // namespace velarun::cli
