#pragma once

#include "velarun/devices/garmin/GarminConnection.h"
#include "velarun/model/Session.h"
#include "velarun/platform/Clock.h"

namespace velarun::garmin {

// Reads the receiver's track log into the session: its points, one track info per track
// header, segments at the receiver's track starts, and the receiver's name, firmware and
// serial number as the identity of unit 1. `unitId` gets the receiver's unit id (0 when it
// told none). On any failure the message is shown and the session keeps no point, track or
// segment of the transfer.
bool DownloadGarminTracks(const GarminPort& port, Session& session, UserInterface& ui, Clock& clock,
                          std::uint32_t& unitId);

// The transfer itself, on a link whose receiver is identified.
bool readTrackLog(Link& link, const ReceiverInfo& receiver, Session& session, UserInterface& ui, Clock& clock);

}  // namespace velarun::garmin
