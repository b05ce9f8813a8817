#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "velarun/model/Session.h"

namespace velarun {

// Satellite counts of one epoch of an NMEA log, as the receiver wrote them.
struct SatelliteCounts {
    int usedInFix = 0;  // the fix-data sentence (GGA)
    int inView = 0;     // the satellites-in-view sentences (GSV) of the same epoch
};

// Reads the NMEA file again and finds the epoch whose UTC time of day is that of `timeMs`: the
// lines from a time-bearing sentence (RMC, GGA) with that time up to one with another time.
// Nothing when the file cannot be read or has no fix-data sentence at that time.
std::optional<SatelliteCounts> CountSatellitesAt(const std::string& nmeaPath, std::int64_t timeMs);

// The line the satellite check shows: "%d SatsGGA:" and " - %d SatsGSV:".
std::string satelliteCheckText(const SatelliteCounts& counts);

// The satellite check of the first marked point: its counts read again from the NMEA file the
// point came from. Nothing when no point is marked, its file was not read as NMEA or holds no
// fix-data sentence at the point's time.
std::optional<std::string> CheckSatellitesOfMarkedPoint(const Session& session);

}  // namespace velarun
