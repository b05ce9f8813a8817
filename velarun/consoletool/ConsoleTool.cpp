/*
 * Finds and runs the external console tool and turns its outcome into messages. RunConsoleTool
 * starts it through the setup's runner with the setup's limits. Each run that neither succeeds nor
 * is cancelled is reported with the command line from consoleCommandText and the code's name from
 * codeName.
 */
#include "velarun/consoletool/ConsoleTool.h"

// The exit codes are the console tool's: its own table names them.
#include "libs/returncodes/ReturnCode.h"
#include "velarun/consoletool/ConsoleToolTexts.h"
#include "velarun/model/Format.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {

namespace texts = console_tool_texts;

namespace {

// -1 is the program's own not-started code, so it is named before the tool's table is searched; a
// code found in neither gets the unknown-error name.
std::string codeName(int code) {
    if (code == texts::kNotStartedCode) return texts::kNotStartedName;
    for (const orvosync::CodeName& entry : orvosync::CodeTable()) {
        if (entry.code == code) return std::string(entry.name);
    }
    return texts::kUnknownError;
}

}  // namespace

// For messages only: the tool is started with the argument vector, never through a shell.
std::string consoleCommandText(const std::vector<std::string>& arguments) {
    std::string text = texts::kToolName;
    for (const std::string& argument : arguments) {
        // Empty arguments and any holding a blank, tab, slash, backslash or quote are wrapped in
        // double quotes: {"-C", "/dev/ttyUSB0", "-X"} becomes orvosync -C "/dev/ttyUSB0" -X.
        const bool quoted = argument.empty() || argument.find_first_of(" \t/\\\"'") != std::string::npos;
        text += quoted ? " \"" + argument + "\"" : " " + argument;
    }
    return text;
}

std::optional<std::string> findConsoleTool(const ConsoleToolSetup& setup, UserInterface& ui, bool tell) {
    if (auto tool = findProgram(texts::kToolName, setup.programFolder)) return tool;
    if (tell) ui.showMessage(format(texts::kToolNotFound, texts::kToolName, setup.programFolder.c_str()));
    return std::nullopt;
}

int RunConsoleTool(const std::string& toolPath, const std::vector<std::string>& arguments,
                   const ConsoleToolSetup& setup, UserInterface& ui) {
    const RunOutcome outcome = setup.runner.runLimited(toolPath, arguments, setup.limits);
    if (outcome.end == RunEnd::Cancelled) return texts::kNotStartedCode;
    if (outcome.end == RunEnd::TimedOut) {
        // Rounded up to whole seconds, so the default 30 minutes shows as 1800.
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(setup.limits.timeout).count();
        ui.showMessage(format(texts::kTimedOut, consoleCommandText(arguments).c_str(), static_cast<int>(seconds)));
        return texts::kNotStartedCode;
    }
    if (outcome.end == RunEnd::Exited && outcome.exitCode == 0) return 0;
    // Any end other than a normal exit gets the cannot-start message first and is then reported as
    // -1 with the CMD_ERROR name.
    int code = texts::kNotStartedCode;
    if (outcome.end == RunEnd::Exited)
        code = outcome.exitCode;
    else
        ui.showMessage(format(texts::kCannotStart, texts::kToolName, setup.programFolder.c_str()));
    ui.showMessage(format(texts::kExecutionError, code, consoleCommandText(arguments).c_str(), codeName(code).c_str()));
    return code;
}

}  // namespace velarun
