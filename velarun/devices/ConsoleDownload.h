#pragma once

#include <optional>
#include <string>
#include <vector>

#include "velarun/consoletool/ConsoleTool.h"
#include "velarun/model/Waypoint.h"

namespace velarun {

// The OV70/90 track download through the console tool on the serial device `port`: asks for
// the download file (moving a file of that name aside), tests the connection, downloads the
// logger memory into the file and shows the logger's best-speed list. The file, or nothing when
// the download failed or was cancelled (every failure reported).
std::optional<std::string> DownloadWithConsoleTool(const std::string& port, const ConsoleToolSetup& setup,
                                                   UserInterface& ui);

// The OV70/90 waypoint download through the console tool: the list replaced by the waypoints
// of the file the tool writes in the data folder. False, with an empty list, when none came.
bool DownloadWaypointsWithConsoleTool(const std::string& port, const ConsoleToolSetup& setup,
                                      std::vector<Waypoint>& waypoints, UserInterface& ui);

// Gives an existing file the first free name of "<path>_", "<path>__", ... (never taking the
// name of another file) and tells the person. True when the path is free now; false when the
// file could not be moved (reported).
bool moveAsideExistingFile(const std::string& path, UserInterface& ui);

// Reads the console tool's waypoint file: as many entries as its "waypoints:" line announces,
// filled from its data lines in order. False when the file is missing or announces none.
bool readToolWaypointFile(const std::string& path, std::vector<Waypoint>& waypoints);

}  // namespace velarun
