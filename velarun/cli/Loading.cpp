#include "velarun/cli/Loading.h"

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

}  // namespace velarun::cli
