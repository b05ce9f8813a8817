#pragma once
// The sets of files a read or a conversion leaves behind, named after the output name given.
// Existing files of those names are removed first; files gpsbabel makes come from an intermediate
// file that is removed afterwards unless it was chosen too.

#include <cstdint>
#include <span>
#include <string>

#include "orvosync/DeviceRecord.h"
#include "orvosync/Gpsbabel.h"
#include "orvosync/Nmea.h"
#include "orvosync/OutputChoice.h"

namespace orvosync {

struct OutputTarget {
    std::string name;  // the output name given on the command line
    OutputChoice choice;
    const Gpsbabel& gpsbabel;
};

// name.wpt, name.gpx, name.kml. 0, ERROR_NULL_WAYPOINT or a file error.
int WriteWaypointOutputs(const OutputTarget& target, std::span<const DeviceRecord> waypoints,
                         std::uint32_t serialNumber);
// The route file under the name itself, name.gpx, name.kml. 0, ERROR_FILE_EXIST or a file error.
int WriteRouteOutputs(const OutputTarget& target, std::span<const RouteRecords> routes,
                      std::span<const DeviceRecord> waypoints, std::uint32_t serialNumber);
// name.plt, name.NMEA, name.gpx, name.kml. 0, ERROR_NULL_TRACK or a file error.
int WriteDeviceTrackOutputs(const OutputTarget& target, std::span<const DeviceRecord> records,
                            std::uint32_t serialNumber);
// SBP log: name.NMEA, name.plt, and name.gpx, name.kml split into tracks at gaps of 2 hours.
int WriteSbpOutputs(const OutputTarget& target, std::span<const LogFix> fixes);
// SBN log: name.NMEA, and name.plt, name.gpx, name.kml made from it by gpsbabel.
int WriteSbnOutputs(const OutputTarget& target, std::span<const LogFix> fixes);

}  // namespace orvosync
