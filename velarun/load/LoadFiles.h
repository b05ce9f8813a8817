#pragma once

#include <functional>
#include <string>
#include <vector>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// What loading needs beyond the session: the person, the program settings and the steps that
// follow a successful load (the analysis, and matching a recent background image).
struct LoadServices {
    UserInterface& ui;
    const AppSettings& app;
    std::function<void(Session&)> analyse;
    std::function<void(Session&)> matchBackgroundImage;
};

// Loads the files into the session, sets the automatic analysis settings and runs the
// analysis. False when nothing could be loaded.
bool LoadFiles(Session& session, const std::vector<std::string>& paths, LoadServices& services);

// Loads the session's own file list again (after a setting that acts while reading changed).
bool ReloadFiles(Session& session, LoadServices& services);

}  // namespace velarun
