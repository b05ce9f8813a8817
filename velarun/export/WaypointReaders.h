#pragma once

#include <vector>

#include "libs/input/InputFile.h"
#include "velarun/model/Waypoint.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// The waypoints of a GPX file, read line by line: at most one waypoint starts on a line, its
// "ele" and "name" are taken where they first appear. False when the list could not grow
// (reported); the waypoints read so far stay.
bool readGpxWaypoints(InputFile& file, std::vector<Waypoint>& waypoints, UserInterface& ui);

// The waypoints of an OziExplorer waypoint file. False (reported, list empty) when its four
// header lines are not those of such a file, or when the list could not grow.
bool readOziWaypoints(InputFile& file, std::vector<Waypoint>& waypoints, UserInterface& ui);

}  // namespace velarun
