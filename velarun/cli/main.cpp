#include <CLI/CLI.hpp>

#include "velarun/analysis/ProgramVersion.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/ExitCodes.h"

int main(int argc, char** argv) {
    CLI::App app{"velarun-cli: GPS speed analysis without a window"};
    app.require_subcommand(1);
    app.set_version_flag("--version", velarun::programVersionText("velarun-cli"));
    int exitCode = velarun::cli::kExitDone;
    velarun::cli::addInfoCommand(app, exitCode);
    velarun::cli::addPointsCommand(app, exitCode);
    velarun::cli::addReportCommand(app, exitCode);
    velarun::cli::addExportCommand(app, exitCode);
    velarun::cli::addKmlCommand(app, exitCode);
    velarun::cli::addWaypointsCommand(app, exitCode);
    velarun::cli::addUploadCommand(app, exitCode);
    velarun::cli::addLoginCommand(app, exitCode);
    velarun::cli::addRankCommand(app, exitCode);
    velarun::cli::addFormatsCommand(app, exitCode);
    app.footer(velarun::cli::exitCodeTable());
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
