/*
 * Registers the options shared by every command that loads files. Before loading, it applies them
 * to the fresh session: the minimum read speed, the segment split and the preset answers to the
 * average and concatenate questions.
 */
#include "velarun/cli/LoadOptions.h"

#include "velarun/load/LoadMessages.h"

namespace velarun::cli {

void LoadOptions::addTo(CLI::App& command) {
    command.add_option("files", files, "track files to load")->required();
    command.add_flag("--average", average, "answer Yes to averaging two devices");
    command.add_flag("--concatenate", concatenate, "answer Yes to concatenating the files");
    command.add_option("--split-hours", splitHours, "start a new segment after a gap of more hours")
        ->check(CLI::Range(0, 23));
    command.add_option("--min-read", minReadKnots, "minimum read speed in knots")->check(CLI::Range(0, 30));
}

void LoadOptions::apply(Session& session, const AppSettings& app, TerminalUserInterface& ui) const {
    // Any given value, which the range check holds to 0 to 30, replaces the program's minimum read
    // speed. The -1 default keeps the program setting.
    session.minSpeedKnots = minReadKnots >= 0 ? minReadKnots : app.minReadSpeedKnots;
    session.splitHours = splitHours;
    ui.answer(load_messages::kAskAverage, average);
    ui.answer(load_messages::kAskConcatenate, concatenate);
}

}  // namespace velarun::cli
