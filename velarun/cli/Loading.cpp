/*
 * Loads sessions for the commands and optionally analyses them. Each path reads the saved program
 * settings and builds an OpenRequest. Its prepare hook applies the load options to the fresh
 * session, and for analysed loads its adjust hook applies the analysis options once loading is
 * done. OpenAndAnalyse then carries out the request. runOnAnalysedSession wraps this for a
 * command's work, and reanalyse runs DetermineMaxSpeed again with the same options.
 */
#include "velarun/cli/Loading.h"

#include <cstdio>

#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/cli/CliMessages.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/SameFile.h"
#include "velarun/model/Format.h"
#include "velarun/model/SettingsIo.h"
#include "velarun/qtsettings/QtSettingsStore.h"
#include "velarun/session/OpenAndAnalyse.h"
#include "velarun/system/SystemClock.h"

namespace velarun::cli {

namespace {

// Says why --average did not apply: averaging needs two files logged at the same rate.
void noteUnappliedAverage(const LoadOptions& options, const Session& session) {
    // Nothing to note when averaging was not asked for or did happen.
    if (!options.average || session.averageTwoUnits) return;
    if (options.files.size() != 2 || session.sampleIntervalMs.size() != 2) {
        std::fputs(messages::kAverageNeedsTwoFiles, stderr);
        return;
    }
    // Two files with two known intervals: the note names both rates, for example 200 ms and 1000
    // ms.
    std::fprintf(stderr, messages::kAverageDifferentRates, static_cast<int>(session.sampleIntervalMs[0]),
                 static_cast<int>(session.sampleIntervalMs[1]));
}

bool open(const LoadOptions& options, const OpenRequest& request, const AppSettings& app, Session& session,
          TerminalUserInterface& ui) {
    SystemClock clock;
    OpenServices services{ui, clock, app, {}};
    // Any outcome other than Opened counts as a failure.
    if (OpenAndAnalyse(session, request, services) != OpenOutcome::Opened) return false;
    // Files loaded one at a time (the ranking) are never averaged: no note for each of them.
    if (request.files == options.files) noteUnappliedAverage(options, session);
    return true;
}

}  // namespace

AppSettings loadProgramSettings() {
    AppSettings settings;
    QtSettingsStore store;
    LoadSettings(store, settings);
    return settings;
}

bool loadSession(const LoadOptions& options, Session& session, TerminalUserInterface& ui) {
    // Only the load options are applied, and request.analyse is false, so the session stays as
    // loaded.
    const AppSettings app = loadProgramSettings();
    OpenRequest request;
    request.files = options.files;
    request.analyse = false;
    request.prepare = [&](Session& fresh) { options.apply(fresh, app, ui); };
    return open(options, request, app, session, ui);
}

AppSettings commandProgramSettings(const AnalysisOptions& options) {
    AppSettings app = loadProgramSettings();
    options.applyToProgram(app);
    return app;
}

void reanalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui) {
    const AppSettings app = commandProgramSettings(options.analysis);
    SystemClock clock;
    ReferenceRunSearch reference;
    // The stack ReferenceRunSearch is passed only with --reference-search; otherwise the pointer
    // is null. It outlives DetermineMaxSpeed because both live in this function.
    AnalysisServices services{ui, clock, options.analysis.referenceSearch ? &reference : nullptr,
                              options.rankEveryFile, options.rankedCategoryOnly};
    DetermineMaxSpeed(session, app, app.maxRows, services);
}

bool loadAndAnalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui) {
    return loadAndAnalyseFiles(options, options.load.files, loadProgramSettings(), session, ui);
}

bool loadAndAnalyseFiles(const AnalysedLoadOptions& options, const std::vector<std::string>& files,
                         const AppSettings& saved, Session& session, TerminalUserInterface& ui) {
    const LoadOptions& load = options.load;
    const AnalysisOptions& analysis = options.analysis;
    // Works on a copy, so `saved` is unchanged for the caller's next call.
    AppSettings app = saved;
    analysis.applyToProgram(app);
    ReferenceRunSearch reference;
    OpenRequest request;
    request.files = files;
    request.rankEveryFile = options.rankEveryFile;
    request.rankedCategoryOnly = options.rankedCategoryOnly;
    request.runSearch = analysis.referenceSearch ? &reference : nullptr;
    // The hooks capture locals by reference, so they can only be used while open runs.
    request.prepare = [&](Session& fresh) { load.apply(fresh, app, ui); };
    request.adjust = [&](Session& loaded) { analysis.applyToDocument(loaded); };
    return open(load, request, app, session, ui);
}

bool writesOverInput(const std::string& target, const LoadOptions& options) {
    // An empty target never counts as an input file.
    if (target.empty() || !isOneOfFiles(target, options.files)) return false;
    std::fprintf(stderr, "%s\n", format(export_texts::kTargetIsInput, target.c_str()).c_str());
    return true;
}

void runOnAnalysedSession(const AnalysedLoadOptions& options, int& exitCode, const SessionWork& work) {
    TerminalUserInterface ui;
    Session session;
    // work runs only on a loaded session. Either failure sets the exit code to 1, and success
    // leaves it as it was.
    if (!loadAndAnalyse(options, session, ui) || !work(session, ui)) exitCode = 1;
}

void AnalysedLoadOptions::addTo(CLI::App& command) {
    load.addTo(command);
    analysis.addTo(command);
}

}  // namespace velarun::cli
