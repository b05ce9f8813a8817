#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "velarun/analysis/report/ProgramVersion.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/ExitCodes.h"

// Output that did not reach its file or pipe makes the run fail, with a word on stderr.
static int finished(int exitCode) {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return exitCode;
    const int error = errno;
    std::fprintf(stderr, velarun::cli::messages::kCannotWriteOutput, std::strerror(error != 0 ? error : EIO));
    return exitCode != velarun::cli::kExitDone ? exitCode : velarun::cli::kExitFailed;
}

int main(int argc, char** argv) {
    // A file that reaches the size limit fails its write, which is reported, instead of ending
    // the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return finished(app.exit(e));
    }
    return finished(exitCode);
}
