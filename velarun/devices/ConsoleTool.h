#pragma once

#include <optional>
#include <string>
#include <vector>

#include "velarun/platform/ProcessRunner.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Where the console tool is looked for and how it is started.
struct ConsoleToolSetup {
    std::string programFolder;  // the folder of the running program; empty when unknown
    ProcessRunner& runner;
};

// The console tool beside the program, else on PATH. Without it, shows the not-found message
// with the program folder (when `tell`) and gives nothing.
std::optional<std::string> findConsoleTool(const ConsoleToolSetup& setup, UserInterface& ui, bool tell = true);

// Runs the tool with the arguments and waits for it. Returns its exit code; -1 when it could not
// be started. Every code but 0 is reported with its name from the tool's return code table.
int RunConsoleTool(const std::string& toolPath, const std::vector<std::string>& arguments,
                   const ConsoleToolSetup& setup, UserInterface& ui);

}  // namespace velarun
