#pragma once
// Waypoint and route lists between tool and logger.

#include <cstdint>
#include <span>
#include <vector>

#include "orvosync/Device.h"
#include "orvosync/DeviceRecord.h"

namespace orvosync {

// The device holds at most this many of each.
inline constexpr std::size_t kMaxDeviceWaypoints = 1000;
inline constexpr std::size_t kMaxDeviceRoutes = 20;

struct WaypointRead {
    int result = 0;  // 0, ERROR_NULL_WAYPOINT, or ERROR_READ_LEN when a request failed every retry
    std::vector<DeviceRecord> waypoints;
};

WaypointRead ReadWaypoints(Device& device, std::uint16_t count);
// Routes that cannot be read are left out.
std::vector<RouteRecords> ReadRoutes(Device& device, std::uint8_t count);
// 0 or ERROR_UPLOAD.
int UploadWaypoints(Device& device, std::span<const DeviceRecord> waypoints);
int UploadRoutes(Device& device, std::span<const RouteRecords> routes);

}  // namespace orvosync
