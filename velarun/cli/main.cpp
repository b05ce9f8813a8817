#include <CLI/CLI.hpp>

#include "velarun/cli/Commands.h"

int main(int argc, char** argv) {
    CLI::App app{"velarun-cli: GPS speed analysis without a window"};
    app.require_subcommand(1);
    int exitCode = 0;
    velarun::cli::addInfoCommand(app, exitCode);
    velarun::cli::addPointsCommand(app, exitCode);
    velarun::cli::addReportCommand(app, exitCode);
    velarun::cli::addExportCommand(app, exitCode);
    velarun::cli::addKmlCommand(app, exitCode);
    velarun::cli::addWaypointsCommand(app, exitCode);
    velarun::cli::addUploadCommand(app, exitCode);
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
