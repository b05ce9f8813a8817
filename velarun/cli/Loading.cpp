#include "velarun/cli/Loading.h"

#include "velarun/analysis/DetermineMaxSpeed.h"
#include "velarun/cli/SystemClock.h"
#include "velarun/load/LoadFiles.h"
#include "velarun/model/SettingsIo.h"
#include "velarun/qtsettings/QtSettingsStore.h"

namespace velarun::cli {

AppSettings loadProgramSettings() {
    AppSettings settings;
    QtSettingsStore store;
    LoadSettings(store, settings);
    return settings;
}

bool loadSession(const LoadOptions& options, Session& session, TerminalUserInterface& ui) {
    const AppSettings app = loadProgramSettings();
    options.apply(session, app, ui);
    LoadServices services{ui, app, {}, {}};
    return LoadFiles(session, options.files, services);
}

bool loadAndAnalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui) {
    return loadAndAnalyseFiles(options, options.load.files, loadProgramSettings(), session, ui);
}

bool loadAndAnalyseFiles(const AnalysedLoadOptions& options, const std::vector<std::string>& files,
                         const AppSettings& saved, Session& session, TerminalUserInterface& ui) {
    const LoadOptions& load = options.load;
    const AnalysisOptions& analysis = options.analysis;
    AppSettings app = saved;
    analysis.applyToProgram(app);
    load.apply(session, app, ui);
    SystemClock clock;
    ReferenceRunSearch reference;
    AnalysisServices analysisServices{ui, clock, analysis.referenceSearch ? &reference : nullptr,
                                      options.rankEveryFile};
    LoadServices services{ui,
                          app,
                          [&](Session& loaded) {
                              analysis.applyToDocument(loaded);
                              DetermineMaxSpeed(loaded, app, app.maxRows, analysisServices);
                          },
                          {}};
    return LoadFiles(session, files, services);
}

void runOnAnalysedSession(const AnalysedLoadOptions& options, int& exitCode, const SessionWork& work) {
    TerminalUserInterface ui;
    Session session;
    if (!loadAndAnalyse(options, session, ui) || !work(session, ui)) exitCode = 1;
}

void AnalysedLoadOptions::addTo(CLI::App& command) {
    load.addTo(command);
    analysis.addTo(command);
}

}  // namespace velarun::cli
