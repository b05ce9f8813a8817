#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "velarun/platform/ProcessRunner.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Longer than the tool needs to read a full logger memory over its link; a tool still running
// then hangs on a dead link.
inline constexpr std::chrono::minutes kConsoleToolTimeout{30};

// Where the console tool is looked for, how it is started and where it leaves the files the
// program asks it for.
struct ConsoleToolSetup {
    ConsoleToolSetup(std::string programFolder, ProcessRunner& runner, std::string dataFolder = {},
                     RunLimits limits = {kConsoleToolTimeout, {}})
        : programFolder(std::move(programFolder)),
          runner(runner),
          dataFolder(std::move(dataFolder)),
          limits(std::move(limits)) {}

    std::string programFolder;  // the folder of the running program; empty when unknown
    ProcessRunner& runner;
    std::string dataFolder;     // the per-user folder for the tool's outputs; empty when unknown
    RunLimits limits;           // a run that takes longer, or is cancelled, is stopped
};

// The console tool beside the program, else on PATH. Without it, shows the not-found message
// with the program folder (when `tell`) and gives nothing.
std::optional<std::string> findConsoleTool(const ConsoleToolSetup& setup, UserInterface& ui, bool tell = true);

// Runs the tool with the arguments and waits for it. Returns its exit code; -1 when it could not
// be started, was stopped or cancelled. Every code but 0 is reported with its name from the
// tool's return code table; a cancelled run is not reported.
int RunConsoleTool(const std::string& toolPath, const std::vector<std::string>& arguments,
                   const ConsoleToolSetup& setup, UserInterface& ui);

// The command as a person would type it ("orvosync -C /dev/ttyUSB0 -X"), file names in double
// quotes: for the status line and messages only.
std::string consoleCommandText(const std::vector<std::string>& arguments);

}  // namespace velarun
