/*
 * Drives the console tool for OV70/90 downloads. connectedTool checks the folders, finds the tool
 * and runs the connection test, then runStep runs each further command with its text on the status
 * line. The track download asks for the target file and moves an existing one aside before the
 * test, downloads into it and shows the best-speed list the tool writes in the data folder. The
 * waypoint download has the tool write a .wpt file there and parses it with readToolWaypointFile.
 */
#include "velarun/devices/ConsoleDownload.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>

#include "velarun/consoletool/ConsoleToolTexts.h"
#include "velarun/model/Format.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {

namespace texts = console_tool_texts;
namespace fs = std::filesystem;

namespace {

// A folder full of "log.bin_", "log.bin__", ... is not searched for ever.
constexpr int kMostRenameAttempts = 32;
// The best-speed list is shown up to this many characters.
constexpr std::size_t kMostSpeedListCharacters = 10000;
// Longer waypoint lines are cut to this many characters before they are parsed.
constexpr std::size_t kLongestWaypointLine = 259;

// Renames without ever replacing a file at the new name. 0, or the errno of the failure.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the call or its flag is not supported, so the link fallback runs; any
    // other errno is the failure itself.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link fails on an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// The tool beside the program or on PATH, after the connection test; nothing (reported) when
// the download cannot go on.
std::optional<std::string> connectedTool(const std::string& port, const ConsoleToolSetup& setup, UserInterface& ui) {
    // Both folders are needed: the tool is looked for beside the program and writes its lists into
    // the data folder.
    if (setup.programFolder.empty() || setup.dataFolder.empty()) {
        ui.showMessage(kNoProgramFolder);
        return std::nullopt;
    }
    std::optional<std::string> tool = findConsoleTool(setup, ui);
    // An empty port stops here with no message of its own.
    if (!tool || port.empty()) return std::nullopt;
    const std::vector<std::string> test{"-C", port, "-X"};
    ui.setStatusText(consoleCommandText(test));
    // The -X run is the connection test; a nonzero code adds the switch-on hint to the error
    // RunConsoleTool already showed.
    if (RunConsoleTool(*tool, test, setup, ui) != 0) {
        ui.showMessage(texts::kSwitchOn);
        return std::nullopt;
    }
    return tool;
}

bool runStep(const std::string& tool, const std::vector<std::string>& arguments, const ConsoleToolSetup& setup,
             UserInterface& ui) {
    ui.setStatusText(consoleCommandText(arguments));
    return RunConsoleTool(tool, arguments, setup, ui) == 0;
}

// The text of a file as lines joined by "\n", at most `limit` characters.
std::string readTextLines(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::string line;
    // The limit is checked before each line, so the text can run past it by one line and is cut
    // afterwards: 9990 characters plus a 50-character line become 10041, cut to 10000.
    while (text.size() < limit && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += line + "\n";
    }
    text.resize(std::min(text.size(), limit));
    return text;
}

void showBestSpeedList(const std::string& path, UserInterface& ui) {
    const std::string text = readTextLines(path, kMostSpeedListCharacters);
    if (text.empty()) return;
    ui.showTextWindow(texts::kBestSpeedListTitle, text);
    ui.showMessage(texts::kBestRunsFromLogger);
    ui.closeTextWindow();
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n && ::strncasecmp(text.c_str(), prefix, n) == 0;
}

// The count after "waypoints:" when the line holds it with at least 11 characters from there.
std::optional<int> announcedCount(const std::string& line) {
    static constexpr const char* kKey = "waypoints:";
    static constexpr std::size_t kKeyLength = 10;
    static constexpr std::size_t kLeast = 11;
    // The key plus at least one more character must fit from `at`, so "waypoints:" at the very end
    // of a line is not taken; strtol skips leading blanks and gives 0 when no digits follow, and
    // "Waypoints: 12" gives 12.
    for (std::size_t at = 0; at + kLeast <= line.size(); ++at) {
        if (::strncasecmp(line.c_str() + at, kKey, kKeyLength) == 0)
            return static_cast<int>(std::strtol(line.c_str() + at + kKeyLength, nullptr, 10));
    }
    return std::nullopt;
}

// "number,name,latitude,longitude,altitude": all five fields, or nothing.
std::optional<Waypoint> waypointLine(const std::string& line) {
    const char* p = line.c_str();
    char* end = nullptr;
    // The number is parsed only to be skipped; it must be followed directly by a comma.
    std::strtol(p, &end, 10);
    if (end == p || *end != ',') return std::nullopt;
    p = end + 1;
    const char* comma = std::strchr(p, ',');
    // The name runs to the next comma and must not be empty: "3,Beach,52.1,4.3,1.5" gives Beach at
    // 52.1, 4.3 with altitude 1.5, and text after the altitude is ignored.
    if (comma == nullptr || comma == p) return std::nullopt;
    Waypoint waypoint;
    waypoint.name.assign(p, comma);
    p = comma + 1;
    double* fields[] = {&waypoint.latitude, &waypoint.longitude, &waypoint.altitude};
    for (std::size_t i = 0; i < 3; ++i) {
        *fields[i] = std::strtod(p, &end);
        if (end == p) return std::nullopt;
        if (i < 2) {
            if (*end != ',') return std::nullopt;
            p = end + 1;
        }
    }
    return waypoint;
}

}  // namespace

bool moveAsideExistingFile(const std::string& path, UserInterface& ui) {
    std::error_code error;
    // symlink_status, so a dangling symlink at the path is moved aside too instead of counting as
    // free.
    if (!fs::exists(fs::symlink_status(path, error))) return true;
    std::string target = path;
    // Each attempt adds one more underscore: with log.bin and log.bin_ taken, the file becomes
    // log.bin__. Only a taken name leads to another attempt; any other failure stops at once.
    for (int attempt = 0; attempt < kMostRenameAttempts; ++attempt) {
        target += "_";
        const int failure = renameNoReplace(path, target);
        if (failure == 0) {
            ui.showMessage(format(texts::kRenamed, path.c_str(), target.c_str()));
            return true;
        }
        if (failure != EEXIST && failure != ENOTEMPTY) break;
    }
    ui.showMessage(format(texts::kCannotRename, path.c_str()));
    return false;
}

std::optional<std::string> DownloadWithConsoleTool(const std::string& port, const ConsoleToolSetup& setup,
                                                   UserInterface& ui) {
    const std::vector<FileType> types{{texts::kDownloadFileType, texts::kDownloadFilePattern},
                                      {texts::kAllFilesType, texts::kAllFilesPattern}};
    const std::optional<ChosenFile> chosen = ui.chooseFileToSave(types, 0, "");
    if (!chosen || chosen->path.empty()) return std::nullopt;
    std::string file = chosen->path;
    // Only a name without extension gets .bin: "log" becomes "log.bin", while "log.txt" stays.
    if (fs::path(file).extension().empty()) file += texts::kDownloadExtension;
    if (!moveAsideExistingFile(file, ui)) return std::nullopt;

    const std::optional<std::string> tool = connectedTool(port, setup, ui);
    if (!tool) return std::nullopt;
    if (!runStep(*tool, {"-C", port, "-L", file}, setup, ui)) return std::nullopt;
    const std::string speedList = (fs::path(setup.dataFolder) / texts::kSpeedListFile).string();
    // The best-speed list is fetched into the data folder only after the memory download
    // succeeded.
    if (!runStep(*tool, {"-C", port, "-R", "SPDT", speedList}, setup, ui)) return std::nullopt;
    showBestSpeedList(speedList, ui);
    return file;
}

bool readToolWaypointFile(const std::string& path, std::vector<Waypoint>& waypoints) {
    // Cleared first, so each false return leaves an empty list.
    waypoints.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    auto nextLine = [&in, &line] {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line.resize(std::min(line.size(), kLongestWaypointLine));
        return true;
    };
    // Lines before the announcement are skipped; a count below 1 means no list.
    std::optional<int> count;
    while (!count && nextLine()) count = announcedCount(line);
    if (!count || *count < 1) return false;
    waypoints.resize(static_cast<std::size_t>(*count));
    std::size_t filled = 0;
    while (filled < waypoints.size() && nextLine()) {
        // Reserved lines are skipped and fill no entry. The first line that does not parse ends
        // the reading; entries never filled keep their default values, and the result is still
        // true.
        if (startsWithNoCase(line, "reserved")) continue;
        const std::optional<Waypoint> waypoint = waypointLine(line);
        if (!waypoint) break;
        waypoints[filled++] = *waypoint;
    }
    return true;
}

bool DownloadWaypointsWithConsoleTool(const std::string& port, const ConsoleToolSetup& setup,
                                      std::vector<Waypoint>& waypoints, UserInterface& ui) {
    waypoints.clear();
    const std::optional<std::string> tool = connectedTool(port, setup, ui);
    if (!tool) return false;
    const std::string base = (fs::path(setup.dataFolder) / texts::kWaypointFileBase).string();
    if (!runStep(*tool, {"-C", port, "-R", "W", base}, setup, ui)) return false;
    // The file is read at the base name plus .wpt.
    return readToolWaypointFile(base + texts::kWaypointFileExtension, waypoints);
}

}  // namespace velarun
