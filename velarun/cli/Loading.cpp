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

AppSettings commandProgramSettings(const AnalysisOptions& options) {
    AppSettings app = loadProgramSettings();
    options.applyToProgram(app);
    return app;
}

void reanalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui) {
    const AppSettings app = commandProgramSettings(options.analysis);
    SystemClock clock;
    ReferenceRunSearch reference;
    AnalysisServices services{ui, clock, options.analysis.referenceSearch ? &reference : nullptr};
    DetermineMaxSpeed(session, app, app.maxRows, services);
}

bool loadAndAnalyse(const AnalysedLoadOptions& options, Session& session, TerminalUserInterface& ui) {
    const LoadOptions& load = options.load;
    const AnalysisOptions& analysis = options.analysis;
    const AppSettings app = commandProgramSettings(analysis);
    load.apply(session, app, ui);
    SystemClock clock;
    ReferenceRunSearch reference;
    AnalysisServices analysisServices{ui, clock, analysis.referenceSearch ? &reference : nullptr};
    LoadServices services{ui,
                          app,
                          [&](Session& loaded) {
                              analysis.applyToDocument(loaded);
                              DetermineMaxSpeed(loaded, app, app.maxRows, analysisServices);
                          },
                          {}};
    return LoadFiles(session, load.files, services);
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
