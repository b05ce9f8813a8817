#include <cstdio>
#include <memory>

#include "libs/text/OutputFile.h"
#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/gates/GateCorners.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/GateOptions.h"
#include "velarun/cli/Loading.h"
#include "velarun/cli/WriteFailure.h"
#include "velarun/export/ResultsJson.h"
#include "velarun/export/SaveResults.h"

namespace velarun::cli {

namespace {

struct ReportOptions {
    AnalysedLoadOptions files;
    GateOptions gates;
    std::string savePath;
    bool json = false;
};

// What the command prints: the buoy positions when asked; the gate report, as "Save Results"
// writes it in the gates category; otherwise the results or the ranking. Nothing when the
// gate analysis has nothing to report.
std::optional<std::string> reportText(const ReportOptions& options, Session& session, const AppSettings& app,
                                      TerminalUserInterface& ui) {
    if (options.gates.buoyPositions) return buoyPositionsText(session.gates, CCruncher());
    if (!options.gates.gateFile.empty() && session.analysis.currentCategory == kCategoryGates) {
        GateAnalysisOutcome outcome = runGateAnalysis(session, app, ui, true);
        if (!outcome.ran) return std::nullopt;
        return std::move(outcome.report);
    }
    return textToSave(session);
}

}  // namespace

void addReportCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* command = app.add_subcommand(
        "report", "load files and print the results report (one data set) or the ranking (several files)");
    options->files.addTo(*command);
    options->gates.addTo(*command);
    command->add_option("--save", options->savePath, "also write the text to this file, with CR LF line ends");
    command->add_flag("--json", options->json,
                      "print the results (and the ranking) as one JSON document instead of the text");
    command->callback([options, &exitCode] {
        if (writesOverInput(options->savePath, options->files.load)) {
            exitCode = 1;
            return;
        }
        // The JSON carries each file's ranking values also for one file, so that documents of
        // single files can be merged into the ranking of all of them.
        options->files.rankEveryFile = options->json;
        runOnAnalysedSession(options->files, exitCode, [&](Session& session, TerminalUserInterface& ui) {
            const AppSettings settings = commandProgramSettings(options->files.analysis);
            const bool applied = options->gates.apply(
                session, settings, ui, [&](Session& analysed) { reanalyse(options->files, analysed, ui); });
            if (!applied) return false;
            const std::optional<std::string> text =
                options->json ? resultsJson(session).dump(2) + "\n" : reportText(*options, session, settings, ui);
            if (!text) return true;  // the gate analysis said why it has nothing
            if (text->empty()) {
                std::fputs(messages::kNoResults, stderr);
                return true;
            }
            std::fwrite(text->data(), 1, text->size(), stdout);
            int error = 0;
            if (options->savePath.empty() || SaveResults(*text, options->savePath, &error)) return true;
            ui.showMessage(cannotWriteText(options->savePath, error));
            return false;
        });
    });
}

}  // namespace velarun::cli
