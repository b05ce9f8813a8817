#include <optional>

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

// Converts an OV70/90 waypoint dump with the console tool; the OziExplorer file it wrote
// beside the dump, or nothing (reported).
std::optional<std::string> convertOrvoDump(const std::string& path, UserInterface& ui,
                                           const ConsoleToolSetup& consoleTool) {
    if (consoleTool.programFolder.empty()) {
        ui.showMessage(kNoProgramFolder);
        return std::nullopt;
    }
    const std::optional<std::string> tool = findConsoleTool(consoleTool, ui);
    if (!tool) return std::nullopt;
    const std::string stem = withoutExtension(path);
    if (RunConsoleTool(*tool, {"-F", "W", path, stem}, consoleTool, ui) != 0) return std::nullopt;
    return stem + ".wpt";
}

}  // namespace

bool readWaypointFile(Session& session, const std::string& path, WaypointFileType type, UserInterface& ui,
                      const ConsoleToolSetup& consoleTool) {
    InputFile file;
    if (!file.open(path)) return false;
    std::vector<Waypoint>& waypoints = session.waypoints;
    waypoints.clear();
    bool read = false;
    if (type == WaypointFileType::Gpx) {
        read = readGpxWaypoints(file, waypoints, ui);
    } else if (type == WaypointFileType::OrvoDump) {
        file.close();
        const std::optional<std::string> converted = convertOrvoDump(path, ui, consoleTool);
        if (!converted) return false;
        if (!file.open(*converted)) {
            ui.showMessage(format(texts::kCannotOpen, converted->c_str()));
            return false;
        }
        read = readOziWaypoints(file, waypoints, ui);
    } else {
        read = readOziWaypoints(file, waypoints, ui);
    }
    if (!read) return false;
    if (waypoints.empty())
        ui.showMessage(texts::kNoWaypoints);
    else
        ui.setStatusText(format(texts::kWaypointsRead, static_cast<int>(waypoints.size())));
    return waypoints.size() > 1;
}

bool ReadWaypoints(Session& session, UserInterface& ui, const ConsoleToolSetup& consoleTool) {
    const std::optional<ChosenFile> chosen = ui.chooseFileToOpen(fileTypes(texts::kWaypointOpenTypes), 0);
    if (!chosen) return false;
    const int entry = chosen->typeIndex;
    const auto type = entry >= 0 && entry <= static_cast<int>(WaypointFileType::AllFiles)
                          ? static_cast<WaypointFileType>(entry)
                          : WaypointFileType::AllFiles;
    return readWaypointFile(session, chosen->path, type, ui, consoleTool);
}

}  // namespace velarun
