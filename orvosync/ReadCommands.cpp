// -R: waypoints, routes, tracks, the settings-like blocks and the user name from the logger.

#include <cstring>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/CommandLine.h"
#include "orvosync/Commands.h"
#include "orvosync/Format.h"
#include "orvosync/ListTransfer.h"
#include "orvosync/MemoryTransfer.h"
#include "orvosync/Messages.h"
#include "orvosync/OutputFile.h"
#include "orvosync/Outputs.h"

namespace orvosync {

namespace {

// At most this many bytes of the reply data are taken as the user name. A NUL byte earlier in the
// data ends the name sooner.
constexpr std::size_t kMaxUserName = 13;

OutputTarget AllOutputs(DeviceCommand& cmd, const std::string& name) {
    return OutputTarget{name, OutputChoice::All(), cmd.gpsbabel};
}

// The device info is queried first because its waypoint count tells ReadWaypoints how many records
// to fetch, and its serial number goes into every written output.
int ReadWaypointFiles(DeviceCommand& cmd, const std::string& name) {
    const InfoReply info = cmd.device.QueryInfo();
    const WaypointRead read = ReadWaypoints(cmd.device, info.info.waypointCount);
    if (read.result != CMD_SUCCESS) return read.result;
    return WriteWaypointOutputs(AllOutputs(cmd, name), read.waypoints, info.info.serialNumber);
}

// Waypoints are read before routes because the route outputs are written together with the
// waypoint list they refer to. A failed waypoint read returns before any route is requested.
int ReadRouteFiles(DeviceCommand& cmd, const std::string& name) {
    const InfoReply info = cmd.device.QueryInfo();
    const WaypointRead waypoints = ReadWaypoints(cmd.device, info.info.waypointCount);
    if (waypoints.result != CMD_SUCCESS) return waypoints.result;
    const std::vector<RouteRecords> routes = ReadRoutes(cmd.device, info.info.routeCount);
    return WriteRouteOutputs(AllOutputs(cmd, name), routes, waypoints.waypoints, info.info.serialNumber);
}

int ReadTrackFiles(DeviceCommand& cmd, const std::string& name) {
    const DeviceInfo info = cmd.device.QueryInfo().info;
    // A point count of zero or a cleared track flag means there is no track to fetch, so the
    // result is ERROR_NULL_TRACK without any memory read.
    if (info.trackPointCount == 0 || info.trackDataFlag == 0) return ERROR_NULL_TRACK;
    // Each track point is one record, so 100 points read 100 × kRecordBytes bytes starting at
    // trackAddress. The count is widened to 32 bits before the multiplication.
    const std::uint32_t length = std::uint32_t{info.trackPointCount} * kRecordBytes;
    // The progress total is set to the byte length before reading, so the percentages shown refer
    // to this transfer alone.
    cmd.device.progress().SetTotal(length);
    const MemoryRead read = ReadMemory(cmd.device, info.trackAddress, length, kTrackReadRetries);
    // An incomplete read is not written out in part; it ends the command with ERROR_TRACKLEN.
    if (!read.complete) return ERROR_TRACKLEN;
    return WriteDeviceTrackOutputs(AllOutputs(cmd, name), SplitRecords(read.bytes), info.serialNumber);
}

int ReadBlockFile(DeviceCommand& cmd, std::uint8_t type, const std::string& file) {
    // The old file is removed before the query, so a failed query leaves no file from an earlier
    // run behind.
    RemoveFile(file);
    const QueryReply reply = cmd.device.Query(type);
    if (reply.result != CMD_SUCCESS) return ERROR_INVALID_CMD;
    return WriteFile(file, reply.Data());
}

int ReadUserName(DeviceCommand& cmd) {
    const QueryReply reply = cmd.device.Query(packet::kReadUserName);
    // The query must succeed, and the reply must be at least five bytes long with a data packet
    // marker in its fifth byte; anything else is ERROR_INVALID_CMD.
    if (reply.result != CMD_SUCCESS || reply.packet.size() < 5 || reply.packet[4] != packet::kData) {
        return ERROR_INVALID_CMD;
    }
    const char* data = reinterpret_cast<const char*>(reply.Data().data());
    // strnlen stops at the first NUL or after kMaxUserName bytes, whichever comes first, so data
    // without a terminator is not read past its end.
    const std::string name(data, strnlen(data, std::min(reply.Data().size(), kMaxUserName)));
    cmd.env.out << Format(text::kQuotedUserName, name.c_str());
    return CMD_SUCCESS;
}

}  // namespace

// Argument 4 chooses the data type and argument 5 names the output file. Each known type runs
// inside WithConnection; an unrecognised type returns success without connecting.
int RunRead(DeviceCommand& cmd) {
    const TypeCode type = ParseTypeKeyword(cmd.Arg(4));
    const std::string& file = cmd.Arg(5);
    auto connected = [&](auto body) { return WithConnection(cmd.device, body); };
    switch (type) {
        case TypeCode::Waypoints: return connected([&] { return ReadWaypointFiles(cmd, file); });
        case TypeCode::Routes: return connected([&] { return ReadRouteFiles(cmd, file); });
        case TypeCode::Tracks: return connected([&] { return ReadTrackFiles(cmd, file); });
        case TypeCode::Settings: return connected([&] { return ReadBlockFile(cmd, packet::kReadSettings, file); });
        case TypeCode::SbpHeader: return connected([&] { return ReadBlockFile(cmd, packet::kReadSbpHeader, file); });
        case TypeCode::SpeedBinary:
            return connected([&] { return ReadBlockFile(cmd, packet::kReadSpeedBinary, file); });
        case TypeCode::SpeedText: return connected([&] { return ReadBlockFile(cmd, packet::kReadSpeedText, file); });
        case TypeCode::UserName: return connected([&] { return ReadUserName(cmd); });
        default: return CMD_SUCCESS;
    }
}

}  // namespace orvosync
