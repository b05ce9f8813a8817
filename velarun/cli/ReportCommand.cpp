#include <cstdio>
#include <memory>

#include "velarun/analysis/SaveResults.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/Loading.h"

namespace velarun::cli {

namespace {

struct ReportOptions {
    AnalysedLoadOptions files;
    std::string savePath;
};

}  // namespace

void addReportCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* command = app.add_subcommand(
        "report", "load files and print the results report (one data set) or the ranking (several files)");
    options->files.addTo(*command);
    command->add_option("--save", options->savePath, "also write the text to this file, with CR LF line ends");
    command->callback([options, &exitCode] {
        runOnAnalysedSession(options->files, exitCode, [&](Session& session, TerminalUserInterface&) {
            const std::string& text = textToSave(session);
            std::fputs(text.c_str(), stdout);
            if (options->savePath.empty() || SaveResults(text, options->savePath)) return true;
            std::fprintf(stderr, messages::kCannotWrite, options->savePath.c_str());
            return false;
        });
    });
}

}  // namespace velarun::cli
