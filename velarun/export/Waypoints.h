#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velarun/consoletool/ConsoleTool.h"
#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// The entries of the waypoint open dialog's type list, in order; the entry decides the reader.
enum class WaypointFileType { Gpx = 0, OziExplorer = 1, OrvoDump = 2, AllFiles = 3 };

// Reads a waypoint file into the session's list with the reader of the type: GPX, OziExplorer
// (also for "All Files", whatever the extension), or an OV70/90 dump converted by the console
// tool first. Shows how many were read (status text) or that there were none. True when more
// than one waypoint was read, which is enough to set gates from.
bool readWaypointFile(Session& session, const std::string& path, WaypointFileType type, UserInterface& ui,
                      const ConsoleToolSetup& consoleTool);

// The "Load Waypoints..." command: asks for the file and its type, then as readWaypointFile.
bool ReadWaypoints(Session& session, UserInterface& ui, const ConsoleToolSetup& consoleTool);

// Asks for a file name and writes the waypoints as GPX, dated with the current UTC time
// (seconds since 1970). False when there was nothing to write or nothing was written.
bool SaveWaypoints(const std::vector<Waypoint>& waypoints, UserInterface& ui, std::int64_t nowUtcSeconds);

}  // namespace velarun
