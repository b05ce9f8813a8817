// velarun-cli rank: the ranking of many files, each loaded and analysed on its own as a rider
// who opens just that file would see it. A few files are in flight at once, each session is
// released as soon as its ranking values are taken, so memory stays bounded by the number of
// jobs whatever the number of files. With --from-json the values come from documents that
// `report --json` wrote for single files (on this machine or elsewhere).

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/cli/Commands.h"
#include "velarun/cli/ExitCodes.h"
#include "velarun/cli/Loading.h"
#include "velarun/cli/RankProgress.h"
#include "velarun/export/ResultsJson.h"
#include "velarun/load/ReaderTable.h"

namespace velarun::cli {

namespace {

using json = nlohmann::ordered_json;

struct RankOptions {
    AnalysedLoadOptions files;
    unsigned jobs = 0;  // 0: one per core
    bool json = false;
    bool fromJson = false;
};

// A terminal user interface that keeps a file's messages, so that they can be listed with the
// file's name once the batch is done.
class CollectingUserInterface : public TerminalUserInterface {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// What one file gave: its ranking as data, or why it gave none.
struct FileOutcome {
    bool ok = false;
    json ranking;
    std::vector<std::string> messages;
};

bool readable(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return !extension.empty() && readerForWholeExtension(std::string_view(extension).substr(1)) != nullptr;
}

// The named files, and in place of a folder the files in it (and below it) whose extension the
// program reads, sorted by path.
std::vector<std::string> expandFolders(const std::vector<std::string>& names, bool documents) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::error_code error;
        if (!std::filesystem::is_directory(name, error)) {
            files.push_back(name);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(name, error)) {
            if (!entry.is_regular_file(error)) continue;
            const bool wanted = documents ? entry.path().extension() == ".json" : readable(entry.path());
            if (wanted) found.push_back(entry.path().string());
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

FileOutcome analyseFile(const RankOptions& options, const std::string& path, const AppSettings& app) {
    CollectingUserInterface ui;
    FileOutcome outcome;
    {
        Session session;
        outcome.ok = loadAndAnalyseFiles(options.files, {path}, app, session, ui);
        if (outcome.ok) outcome.ranking = {{"ranking", rankingJson(session)}};
    }  // the session is gone before the next file is taken
    outcome.messages = std::move(ui.messages);
    return outcome;
}

FileOutcome readDocument(const std::string& path) {
    FileOutcome outcome;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        outcome.messages.push_back("cannot read the file");
        return outcome;
    }
    outcome.ranking = json::parse(text.str(), nullptr, false);
    outcome.ok = !outcome.ranking.is_discarded();
    if (!outcome.ok) outcome.messages.push_back("not a JSON document");
    return outcome;
}

// Runs the work on every file with `jobs` files in flight; the outcomes keep the files' order.
std::vector<FileOutcome> runBatch(const std::vector<std::string>& files, unsigned jobs,
                                  const std::function<FileOutcome(const std::string&)>& work) {
    std::vector<FileOutcome> outcomes(files.size());
    std::atomic<std::size_t> next{0};
    RankProgress progress(files.size(), isatty(STDERR_FILENO) != 0);
    const auto worker = [&] {
        for (std::size_t k = next++; k < files.size(); k = next++) {
            outcomes[k] = work(files[k]);
            progress.fileDone();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < std::min<std::size_t>(jobs, files.size()); ++j) threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads) thread.join();
    progress.finish();
    return outcomes;
}

int rank(const RankOptions& options) {
    const std::vector<std::string> files = expandFolders(options.files.load.files, options.fromJson);
    if (files.empty()) {
        std::fprintf(stderr, "rank: no files to rank\n");
        return kExitFailed;
    }
    AppSettings app = loadProgramSettings();
    const unsigned jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    const std::vector<FileOutcome> outcomes =
        runBatch(files, options.fromJson ? 1 : jobs, [&](const std::string& path) {
            return options.fromJson ? readDocument(path) : analyseFile(options, path, app);
        });

    // The values go into the ranking in the order of the files, as the joint analysis enters them.
    Session merged;
    options.files.analysis.applyToProgram(app);
    bool started = false;
    int failed = 0;
    json failures = json::array();
    for (std::size_t k = 0; k < files.size(); ++k) {
        FileOutcome outcome = outcomes[k];
        std::string error;
        if (outcome.ok && !mergeRankingJson(outcome.ranking, merged, app, started, error)) {
            outcome.ok = false;
            outcome.messages.push_back(error);
        }
        if (outcome.ok) continue;
        ++failed;
        failures.push_back({{"file", files[k]}, {"messages", outcome.messages}});
        for (const std::string& message : outcome.messages)
            std::fprintf(stderr, "%s: %s\n", files[k].c_str(), message.c_str());
        if (outcome.messages.empty()) std::fprintf(stderr, "%s: not read\n", files[k].c_str());
    }
    if (options.json) {
        const json document = {{"program", analysis_texts::kProduct},
                               {"ranking", rankingJson(merged)},
                               {"failed", failures}};
        std::fputs((document.dump(2) + "\n").c_str(), stdout);
    } else {
        std::fputs(merged.results.rankingText.c_str(), stdout);
        if (merged.results.rankingText.empty() && failed < static_cast<int>(files.size()))
            std::fputs(messages::kNoResults, stderr);
    }
    if (failed == 0) return kExitDone;
    return failed == static_cast<int>(files.size()) ? kExitFailed : kExitSomeFilesFailed;
}

}  // namespace

void addRankCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<RankOptions>();
    CLI::App* command = app.add_subcommand(
        "rank", "rank many files (or the track files in folders), each loaded and analysed on its own");
    options->files.addTo(*command);
    command->add_option("--jobs", options->jobs, "files analysed at once (default: one per core)")
        ->check(CLI::Range(1u, 256u));
    command->add_flag("--json", options->json, "print the ranking as a JSON document");
    command->add_flag("--from-json", options->fromJson,
                      "the files are documents of 'report --json': merge their rankings");
    command->callback([options, &exitCode] {
        options->files.rankEveryFile = true;
        options->files.rankedCategoryOnly = true;
        exitCode = rank(*options);
    });
}

}  // namespace velarun::cli
