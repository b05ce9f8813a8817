#pragma once

#include <vector>

#include "velarun/devices/garmin/GarminConnection.h"
#include "velarun/model/Waypoint.h"
#include "velarun/platform/Clock.h"

namespace velarun::garmin {

// Replaces the list with the waypoints stored in the receiver: as many entries as it
// announced, filled in the order they arrive (entries it announced but never sent stay at
// zero). On a failure the message is shown and the list is empty.
bool DownloadGarminWaypoints(const GarminPort& port, std::vector<Waypoint>& waypoints, UserInterface& ui,
                             Clock& clock);

// The transfer itself, on a link whose receiver is identified.
bool readWaypoints(Link& link, const ReceiverInfo& receiver, std::vector<Waypoint>& waypoints, UserInterface& ui,
                   Clock& clock);

}  // namespace velarun::garmin
