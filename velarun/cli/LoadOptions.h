#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "velarun/cli/TerminalUserInterface.h"
#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun::cli {

// Options shared by every command that loads files.
struct LoadOptions {
    std::vector<std::string> files;
    bool average = false;
    bool concatenate = false;
    int splitHours = 0;
    int minReadKnots = -1;  // -1: the program setting

    void addTo(CLI::App& command);
    // Prepares a new document and the terminal's answers for loading.
    void apply(Session& session, const AppSettings& app, TerminalUserInterface& ui) const;
};

}  // namespace velarun::cli
