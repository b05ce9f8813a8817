#pragma once
// Files the user uploads to the logger: waypoints (binary records, OziExplorer or comma-separated),
// routes (binary records or OziExplorer) and tracks (only examined; the logger takes none).

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "orvosync/DeviceRecord.h"

namespace orvosync {

struct WaypointUpload {
    int result = 0;  // 0, ERROR_FILE (empty) or ERROR_FORMAT
    std::vector<DeviceRecord> waypoints;
};

struct RouteUpload {
    int result = 0;
    std::vector<RouteRecords> routes;
};

// `now` stamps waypoints read from text files.
WaypointUpload ParseWaypointUpload(std::span<const std::uint8_t> file, std::time_t now);
RouteUpload ParseRouteUpload(std::span<const std::uint8_t> file);
// ERROR_NUM when the file holds track points, ERROR_FORMAT when it holds none, ERROR_FILE when empty.
int ExamineTrackUpload(std::span<const std::uint8_t> file);

// Upper-case letters, digits and blanks, at most 7 characters, "Z" when nothing is left.
std::string CleanWaypointName(const std::string& name);
// A route's records as the logger stores them: the first with the name, then the waypoint numbers.
RouteRecords BuildRouteRecords(const std::string& name, std::span<const std::uint16_t> waypointNumbers);

}  // namespace orvosync
