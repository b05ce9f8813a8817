/*
 * Adds the kml subcommand. After loading and analysing, it writes the points of the selected
 * segments as a KML line to the output file. The --speed-elevation flag is preset as the answer to
 * the export's question. A failed write shows one fixed message and sets the exit code to 1.
 */
#include <memory>

#include "velarun/cli/Commands.h"
#include "velarun/cli/Loading.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/KmlExport.h"
#include "velarun/export/SegmentRanges.h"

namespace velarun::cli {

namespace {

struct KmlOptions {
    AnalysedLoadOptions files;
    std::string output;
    bool speedElevation = false;
};

}  // namespace

void addKmlCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<KmlOptions>();
    CLI::App* command = app.add_subcommand(
        "kml", "load and analyse files and write the analysed points as a KML line, about one a second");
    options->files.addTo(*command);
    command->add_option("-o,--output", options->output, "file to write")->required();
    command->add_flag("--speed-elevation", options->speedElevation, "the speed in knots as the height of each point");
    command->callback([options, &exitCode] {
        // Checked before loading, so nothing is read when the output names an input file.
        if (writesOverInput(options->output, options->files.load)) {
            exitCode = 1;
            return;
        }
        runOnAnalysedSession(options->files, exitCode, [&](Session& session, TerminalUserInterface& ui) {
            // Preset so the question the export asks is answered with this flag.
            ui.answer(export_texts::kSpeedElevationQuestion, options->speedElevation);
            if (WriteKml(options->output, session.selectedSegments, segmentPointCounts(session),
                         session.points.all(), overlayPointChoice(session), ui))
                return true;
            ui.showMessage(export_texts::kCannotSaveKml);
            return false;
        });
    });
}

}  // namespace velarun::cli
