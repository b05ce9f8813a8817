#pragma once

#include <cstdint>
#include <string>

#include "velarun/devices/garmin/GarminPacket.h"

namespace velarun::garmin {

// Seconds from 1970-01-01 to the receivers' epoch, 1989-12-31 00:00:00 UTC.
inline constexpr std::int64_t kGarminEpochUnixSeconds = 631065600;
// Position value a receiver sends where it has none.
inline constexpr std::int32_t kNoPosition = 0x7FFFFFFF;

// Degrees of a position in semicircles (2^31 semicircles are 180 degrees).
inline double semicirclesToDegrees(std::int32_t semicircles) { return semicircles * (180.0 / 2147483648.0); }

// One track point of the D301, D302 or D304 data types.
struct TrackPointRecord {
    std::int32_t latitude = 0;  // semicircles
    std::int32_t longitude = 0;
    std::int32_t seconds = 0;   // since the receivers' epoch
    float altitude = 0.0f;      // metres
    bool newTrack = false;      // D301 and D302 only

    bool bothPositionsMissing() const { return latitude == kNoPosition && longitude == kNoPosition; }
    bool storable() const { return latitude != kNoPosition && longitude != kNoPosition && seconds >= 0; }
    std::int64_t timeMs() const { return (static_cast<std::int64_t>(seconds) + kGarminEpochUnixSeconds) * 1000; }
};

TrackPointRecord decodeTrackPoint(const Bytes& data, int dataType);

// The text of a track header: its index with indexed headers, else its name from the third
// byte on ("no name" when the packet is too short to hold one).
std::string trackHeaderText(const Bytes& data, bool indexedHeaders);

// One waypoint of the D108, D109 or D110 data types.
struct WaypointRecord {
    double latitude = 0.0;  // degrees
    double longitude = 0.0;
    double altitude = 0.0;  // metres
    std::string name;       // right-aligned in at least six characters
};

WaypointRecord decodeWaypoint(const Bytes& data, int dataType);

}  // namespace velarun::garmin
