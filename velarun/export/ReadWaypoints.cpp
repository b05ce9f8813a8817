/*
 * Reads waypoints into the session from a GPX or OziExplorer file, or from an OV70/90 dump that
 * the console tool first converts into an OziExplorer file. ReadWaypoints maps the open dialog's
 * type index to a file type and passes it to readWaypointFile, which chooses the reader. For a
 * dump, the conversion first picks an output name that does not clash with earlier outputs, then
 * runs the tool, and then reads its output in place of the dump.
 */
#include <algorithm>
#include <filesystem>
#include <optional>

#include "velarun/consoletool/ConsoleToolTexts.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/FileTypes.h"
#include "velarun/export/PathNames.h"
#include "velarun/export/WaypointReaders.h"
#include "velarun/export/Waypoints.h"
#include "velarun/model/Format.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {

namespace texts = export_texts;

namespace {

// The console tool replaces every output of the name it is given: the dump's own name without
// its extension, else the first of name-1, name-2, ... that none of those files has yet.
std::optional<std::string> freeConversionName(const std::string& dump) {
    // Tries the plain stem and then up to 999 numbered names before giving up.
    constexpr int kMostNames = 1000;
    const std::string stem = withoutExtension(dump);
    for (int k = 0; k < kMostNames; ++k) {
        const std::string name = k == 0 ? stem : stem + format(texts::kFreeNameSuffix, k);
        const bool taken = std::ranges::any_of(console_tool_texts::kWaypointConversionOutputs, [&](const char* ext) {
            std::error_code error;
            // symlink_status also sees a dangling link as taken. A name whose status cannot be
            // read counts as free.
            return std::filesystem::exists(std::filesystem::symlink_status(name + ext, error));
        });
        if (!taken) return name;
    }
    return std::nullopt;
}

// Converts an OV70/90 waypoint dump with the console tool; the OziExplorer file it wrote
// beside the dump, or nothing (reported). A file under another name than the dump's own is
// named in a message.
std::optional<std::string> convertOrvoDump(const std::string& path, UserInterface& ui,
                                           const ConsoleToolSetup& consoleTool) {
    // The tool can only be found from the program folder, so without one the conversion stops with
    // a message.
    if (consoleTool.programFolder.empty()) {
        ui.showMessage(kNoProgramFolder);
        return std::nullopt;
    }
    const std::optional<std::string> tool = findConsoleTool(consoleTool, ui);
    if (!tool) return std::nullopt;
    const std::optional<std::string> stem = freeConversionName(path);
    if (!stem) {
        // The message names the stem with a wildcard, since every candidate name was taken.
        ui.showMessage(format(texts::kCannotOpenForWriting, (withoutExtension(path) + "*").c_str()));
        return std::nullopt;
    }
    // A nonzero exit code of the tool means no file to read.
    if (RunConsoleTool(*tool, {"-F", "W", path, *stem}, consoleTool, ui) != 0) return std::nullopt;
    const std::string written = *stem + console_tool_texts::kWaypointFileExtension;
    // The user is told only when the output went under a numbered name instead of the dump's own
    // stem.
    if (*stem != withoutExtension(path)) ui.showMessage(format(texts::kConvertedWaypoints, written.c_str()));
    return written;
}

}  // namespace

bool readWaypointFile(Session& session, const std::string& path, WaypointFileType type, UserInterface& ui,
                      const ConsoleToolSetup& consoleTool, std::string* convertedInto) {
    InputFile file;
    if (!file.open(path)) return false;
    std::vector<Waypoint>& waypoints = session.waypoints;
    // The old waypoints are discarded before reading, so a failed read does not leave them in
    // place.
    waypoints.clear();
    bool read = false;
    if (type == WaypointFileType::Gpx) {
        read = readGpxWaypoints(file, waypoints, ui);
    } else if (type == WaypointFileType::OrvoDump) {
        // The same InputFile object is reopened on the converted file.
        file.close();
        const std::optional<std::string> converted = convertOrvoDump(path, ui, consoleTool);
        if (!converted) return false;
        // The caller learns the converted name even when that file then fails to open.
        if (convertedInto != nullptr) *convertedInto = *converted;
        if (!file.open(*converted)) {
            ui.showMessage(format(texts::kCannotOpen, converted->c_str()));
            return false;
        }
        read = readOziWaypoints(file, waypoints, ui);
    } else {
        // Every other type, including all files, is read as OziExplorer.
        read = readOziWaypoints(file, waypoints, ui);
    }
    if (!read) return false;
    if (waypoints.empty())
        ui.showMessage(texts::kNoWaypoints);
    else
        ui.setStatusText(format(texts::kWaypointsRead, static_cast<int>(waypoints.size())));
    // Succeeds only with at least two waypoints; reading a single one sets the status text but
    // still returns false.
    return waypoints.size() > 1;
}

bool ReadWaypoints(Session& session, UserInterface& ui, const ConsoleToolSetup& consoleTool) {
    const std::optional<ChosenFile> chosen = ui.chooseFileToOpen(fileTypes(texts::kWaypointOpenTypes), 0);
    if (!chosen) return false;
    const int entry = chosen->typeIndex;
    // The dialog's entries follow the enum's order; an index outside it falls back to all files.
    const auto type = entry >= 0 && entry <= static_cast<int>(WaypointFileType::AllFiles)
                          ? static_cast<WaypointFileType>(entry)
                          : WaypointFileType::AllFiles;
    return readWaypointFile(session, chosen->path, type, ui, consoleTool);
}

}  // namespace velarun
