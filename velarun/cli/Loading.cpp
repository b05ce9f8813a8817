#include "velarun/cli/Loading.h"

#include "velarun/load/LoadFiles.h"

namespace velarun::cli {

bool loadSession(const LoadOptions& options, Session& session, TerminalUserInterface& ui) {
    const AppSettings app;
    options.apply(session, app, ui);
    LoadServices services{ui, app, {}, {}};
    return LoadFiles(session, options.files, services);
}

}  // namespace velarun::cli
