#pragma once

#include "velarun/cli/LoadOptions.h"
#include "velarun/cli/TerminalUserInterface.h"
#include "velarun/model/Session.h"

namespace velarun::cli {

// The program settings the user saved (defaults where none are stored).
AppSettings loadProgramSettings();

// Loads the command's files into the session the way the program's open command does.
bool loadSession(const LoadOptions& options, Session& session, TerminalUserInterface& ui);

}  // namespace velarun::cli
