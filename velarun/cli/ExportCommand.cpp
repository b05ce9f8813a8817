/*
 * Adds the export subcommand. It loads and analyses the files, then writes the points of the
 * selected segments in the chosen track format. The file name, type pattern and time-range answer
 * are preset on the terminal interface before SaveTrackpoints runs, so the export takes them
 * instead of asking.
 */
#include <map>
#include <memory>

#include "velarun/cli/Commands.h"
#include "velarun/cli/WriteFailure.h"
#include "velarun/cli/Loading.h"
#include "velarun/export/ExportTexts.h"
#include "libs/text/OutputFile.h"
#include "velarun/export/TrackExport.h"

namespace velarun::cli {

namespace {

// The type list entry each --type stands for, by its patterns.
const std::map<std::string, std::string> kTypePatterns{{"sbp", "*.sbp"}, {"gpx", "*.gpx"}, {"nmea", "*.txt"},
                                                       {"csv", "*.csv"}, {"dat", "*.dat"}, {"xml", "*.xml"}};

struct ExportOptions {
    AnalysedLoadOptions files;
    std::string type;
    std::string output;
    bool timeRange = false;
};

}  // namespace

void addExportCommand(CLI::App& app, int& exitCode) {
    // Held in a shared_ptr so the option fields the parser writes stay alive in the callback after
    // this function returns.
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export", "load and analyse files and write the points of the selected segments as a track file");
    options->files.addTo(*command);
    command->add_option("--type", options->type, "track format")
        ->required()
        ->check(CLI::IsMember({"sbp", "gpx", "nmea", "csv", "dat", "xml"}));
    command->add_option("-o,--output", options->output, "file to write")->required();
    command->add_flag("--time-range", options->timeRange, "write only the points within the time limits (--limits)");
    command->callback([options, &exitCode] {
        // Refused before anything is loaded when the output names one of the input files.
        if (writesOverInput(options->output, options->files.load)) {
            exitCode = 1;
            return;
        }
        runOnAnalysedSession(options->files, exitCode, [&](Session& session, TerminalUserInterface& ui) {
            // The --type value passed the IsMember check, and every member is a key of
            // kTypePatterns, so at() finds it.
            ui.presetFile(options->output, kTypePatterns.at(options->type));
            ui.answer(export_texts::kTimeRangeQuestion, options->timeRange);
            int error = 0;
            // The message count from before the save lets the check below tell whether the format
            // already reported its failure. With error still 0, no message is added.
            const int shownBefore = ui.messagesShown();
            if (SaveTrackpoints(trackExportInput(session), ui, &error)) return true;
            // A format that reports its own write errors has said enough.
            if (error != 0 && ui.messagesShown() == shownBefore)
                ui.showMessage(cannotWriteText(options->output, error));
            return false;
        });
    });
}

}  // namespace velarun::cli
