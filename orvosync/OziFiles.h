#pragma once
// OziExplorer waypoint, route and track files made from device records.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orvosync/DeviceRecord.h"
#include "orvosync/Nmea.h"

namespace orvosync {

std::string WaypointFileText(std::span<const DeviceRecord> waypoints, std::uint32_t serialNumber);
// Route names and waypoint numbers resolved against the downloaded waypoints.
std::string RouteFileText(std::span<const RouteRecords> routes, std::span<const DeviceRecord> waypoints,
                          std::uint32_t serialNumber);
// Track file of the device's own track records (those marked valid).
std::string DeviceTrackFileText(std::span<const DeviceRecord> records, std::uint32_t serialNumber);
// Track file of binary log fixes; only fixes with a valid date and time are listed.
std::string LogTrackFileText(std::span<const LogFix> fixes);

}  // namespace orvosync
