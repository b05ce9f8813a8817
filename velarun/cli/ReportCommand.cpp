#include <cstdio>
#include <memory>

#include "velarun/analysis/SaveResults.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/Loading.h"
#include "velarun/export/ResultsJson.h"

namespace velarun::cli {

namespace {

struct ReportOptions {
    AnalysedLoadOptions files;
    std::string savePath;
    bool json = false;
};

}  // namespace

void addReportCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* command = app.add_subcommand(
        "report", "load files and print the results report (one data set) or the ranking (several files)");
    options->files.addTo(*command);
    command->add_option("--save", options->savePath, "also write the text to this file, with CR LF line ends");
    command->add_flag("--json", options->json,
                      "print the results (and the ranking) as one JSON document instead of the text");
    command->callback([options, &exitCode] {
        // The JSON carries each file's ranking values also for one file, so that documents of
        // single files can be merged into the ranking of all of them.
        options->files.rankEveryFile = options->json;
        runOnAnalysedSession(options->files, exitCode, [&](Session& session, TerminalUserInterface&) {
            const std::string text = options->json ? resultsJson(session).dump(2) + "\n" : textToSave(session);
            std::fputs(text.c_str(), stdout);
            if (options->savePath.empty() || SaveResults(text, options->savePath)) return true;
            std::fprintf(stderr, messages::kCannotWrite, options->savePath.c_str());
            return false;
        });
    });
}

}  // namespace velarun::cli
