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
// than one waypoint was read, which is enough to set gates from. A dump is converted beside
// itself under a name that replaces no file (its own name, else name-1, name-2, ...); the
// file written goes into `convertedInto` when given.
bool readWaypointFile(Session& session, const std::string& path, WaypointFileType type, UserInterface& ui,
                      const ConsoleToolSetup& consoleTool, std::string* convertedInto = nullptr);

// The "Load Waypoints..." command: asks for the file and its type, then as readWaypointFile.
bool ReadWaypoints(Session& session, UserInterface& ui, const ConsoleToolSetup& consoleTool);

// Asks for a file name and writes the waypoints as GPX, dated with the current UTC time
// (seconds since 1970). False when there was nothing to write or nothing was written; the errno
// of a failed write goes into `writeError` when given (an existing file then stays as it was).
bool SaveWaypoints(const std::vector<Waypoint>& waypoints, UserInterface& ui, std::int64_t nowUtcSeconds,
                   int* writeError = nullptr);

}  // namespace velarun
