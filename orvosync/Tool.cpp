/*
 * Dispatches one run of the tool from its arguments. No argument prints the help, and a leading
 * '?' lists the return codes. Otherwise the second character of args[1] selects the version, the
 * help, a file conversion or a device command. Conversions, device commands and unknown options
 * end with a result line naming the code that is returned; help, version and the code list return
 * success without that line. A device command checks its port, letter and argument count before a
 * Progress, Device and DeviceCommand are built for the letter's handler.
 */
#include "orvosync/Tool.h"

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/CommandLine.h"
#include "orvosync/Commands.h"
#include "orvosync/Format.h"
#include "orvosync/Messages.h"
#include "orvosync/PortArgument.h"

namespace orvosync {

namespace {

void PrintHelp(std::ostream& out) {
    for (std::string_view line : text::kHelpLines) out << text::kLineEnd << line;
    out << text::kLineEnd;
}

void PrintCodeList(std::ostream& out) {
    out << text::kCodeListTitle;
    for (const CodeName& entry : CodeTable()) out << Format(text::kCodeListEntry, entry.code, std::string(entry.name).c_str());
    out << text::kCodeListEnd;
}

// The code is printed together with its name, and the stream is flushed before the code is
// returned to the caller.
int Finish(std::ostream& out, int code) {
    out << Format(text::kResultLine, code, std::string(ReturnCodeName(code)).c_str());
    out.flush();
    return code;
}

int RunDeviceLetter(char letter, DeviceCommand& cmd) {
    switch (letter) {
        case 'X': return RunConnectionTest(cmd);
        case 'V': return RunVersionQuery(cmd);
        case 'I': return RunDeviceInfo(cmd);
        case 'M': return RunServiceQuery(cmd);
        case 'B': return RunBackup(cmd);
        case 'S': return RunRestore(cmd);
        case 'L': return RunLoggerDownload(cmd);
        case 'Y': return RunServiceRead(cmd);
        case 'Z': return RunServiceWrite(cmd);
        case 'R': return RunRead(cmd);
        case 'W': return RunWrite(cmd);
        case 'D': return RunDelete(cmd);
        default: return ERROR_INVALID_CMD;
    }
}

int RunDeviceCommand(const std::vector<std::string>& args, Environment& env) {
    if (args.size() < 3) return ERROR_PARM_NUM;
    // A path is taken as given without listing the ports; only a numbered port needs
    // env.listPorts().
    const std::optional<std::string> port =
        IsDevicePath(args[2]) ? std::optional<std::string>(args[2]) : ResolvePortArgument(args[2], env.listPorts());
    if (!port) return ERROR_PORT;
    // The port is checked before the command, so a bad port reports ERROR_PORT even when the
    // command letter is missing.
    if (args.size() == 3) return ERROR_PARM_NUM;
    const char letter = SecondCharacter(args[3]);
    const std::optional<std::size_t> count = CommandArgumentCount(letter);
    if (!count) return ERROR_INVALID_CMD;
    // The count compared here is the full length of args, program name included, so any extra or
    // missing argument gives ERROR_PARM_NUM.
    if (args.size() != *count) return ERROR_PARM_NUM;
    // An empty output name is refused here, before any connection is opened.
    if (HasEmptyOutputName(args)) return ERROR_CREATE_FILE_FAILED;

    // Progress writes to env.out and paces itself with env.timing. The Device is given the same
    // timing and the same progress, so its transfers report on the tool's console.
    Progress progress(env.out, env.timing);
    Device device(*port, env.timing, progress);
    DeviceCommand cmd{args, env, device, Gpsbabel(env.gpsbabelProgram)};
    return RunDeviceLetter(letter, cmd);
}

}  // namespace

int RunTool(const std::vector<std::string>& args, Environment& env) {
    if (args.size() <= 1) {
        PrintHelp(env.out);
        return CMD_SUCCESS;
    }
    const std::string& first = args[1];
    if (first.starts_with('?')) {
        PrintCodeList(env.out);
        return CMD_SUCCESS;
    }
    switch (SecondCharacter(first)) {
        case 'V':
            env.out << text::kVersion << text::kLineEnd;
            return CMD_SUCCESS;
        case 'H':
        case 'h': PrintHelp(env.out); return CMD_SUCCESS;
        case 'F': return Finish(env.out, RunConversion(args, env));
        case 'C': return Finish(env.out, RunDeviceCommand(args, env));
        default: return Finish(env.out, ERROR_INVALID_CMD);
    }
}

}  // namespace orvosync
