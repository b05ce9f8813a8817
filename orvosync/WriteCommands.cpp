// -W: waypoints, routes, settings blocks and the user name to the logger; track files are examined only.

#include <algorithm>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Bytes.h"
#include "orvosync/CommandLine.h"
#include "orvosync/Commands.h"
#include "orvosync/ListTransfer.h"
#include "orvosync/OutputFile.h"
#include "orvosync/UploadInput.h"

namespace orvosync {

namespace {

// This is the longest user name accepted, counted after the quotes have been removed.
constexpr std::size_t kMaxUserName = 13;
// A settings block goes in one packet that the device receives into a 1024-byte buffer.
constexpr std::size_t kMaxSettingsPacket = 1024;

int WriteWaypoints(DeviceCommand& cmd, const std::string& file) {
    // The file is read and parsed before connecting, so a missing or malformed file fails without
    // opening the link.
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) return ERROR_FILE_OPEN;
    const WaypointUpload upload = ParseWaypointUpload(*bytes, cmd.env.now());
    if (upload.result != CMD_SUCCESS) return upload.result;
    return WithConnection(cmd.device, [&]() -> int {
        const std::size_t present = cmd.device.QueryInfo().info.waypointCount;
        // present is tested against the limit first so that the subtraction cannot wrap. Once the
        // logger is full, any non-empty upload gives ERROR_NUM.
        if (present > kMaxDeviceWaypoints || upload.waypoints.size() > kMaxDeviceWaypoints - present) return ERROR_NUM;
        return UploadWaypoints(cmd.device, upload.waypoints);
    });
}

int WriteRoutes(DeviceCommand& cmd, const std::string& file) {
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) return ERROR_FILE_OPEN;
    const RouteUpload upload = ParseRouteUpload(*bytes);
    if (upload.result != CMD_SUCCESS) return upload.result;
    return WithConnection(cmd.device, [&]() -> int {
        const std::size_t present = cmd.device.QueryInfo().info.routeCount;
        // The routes already stored plus the new ones must not exceed kMaxDeviceRoutes; otherwise
        // nothing is uploaded.
        if (present + upload.routes.size() > kMaxDeviceRoutes) return ERROR_NUM;
        return UploadRoutes(cmd.device, upload.routes);
    });
}

int WriteTracks(const std::string& file) {
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) return ERROR_FILE_OPEN;
    // Track files are examined without connecting to the device.
    return ExamineTrackUpload(*bytes);
}

int WriteSettingsBlock(DeviceCommand& cmd, std::uint8_t type, const std::string& file) {
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes) return ERROR_FILE_OPEN;
    if (bytes->empty()) return ERROR_FILE;
    // The block plus its packet framing must fit the device's 1024-byte buffer. A block of 1024 −
    // kFrameBytes bytes is still sent; one byte more gives ERROR_FILE_LEN.
    if (bytes->size() + packet::kFrameBytes > kMaxSettingsPacket) return ERROR_FILE_LEN;
    return WithConnection(cmd.device, [&]() -> int {
        cmd.device.link().SendPacket(type, *bytes);
        // The block goes out as a single packet, and only a 0 result from AwaitType counts as
        // success; any other result becomes ERROR_INVALID_CMD.
        return cmd.device.link().AwaitType(packet::kAck, 6000) == 0 ? CMD_SUCCESS : ERROR_INVALID_CMD;
    });
}

// Here the file argument is the name itself, not a path. Quotes are removed, so "\"NAME\"" sends
// NAME; an empty or overlong result is refused before connecting.
int WriteUserName(DeviceCommand& cmd, std::string name) {
    name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
    if (name.empty() || name.size() > kMaxUserName) return ERROR_INVALID_CMD;
    return WithConnection(cmd.device, [&]() -> int {
        const Bytes bytes(name.begin(), name.end());
        cmd.device.link().SendPacket(packet::kWriteUserName, bytes);
        return cmd.device.link().AwaitType(packet::kAck, 6000) == 0 ? CMD_SUCCESS : ERROR_INVALID_CMD;
    });
}

}  // namespace

// Arguments 4 and 5 give the type and the file, or the name itself for the user-name type. An
// unrecognised type returns success without reading the file or connecting.
int RunWrite(DeviceCommand& cmd) {
    const std::string& file = cmd.Arg(5);
    switch (ParseTypeKeyword(cmd.Arg(4))) {
        case TypeCode::Waypoints: return WriteWaypoints(cmd, file);
        case TypeCode::Routes: return WriteRoutes(cmd, file);
        case TypeCode::Tracks: return WriteTracks(file);
        case TypeCode::Settings: return WriteSettingsBlock(cmd, packet::kWriteSettings, file);
        case TypeCode::SecondSettings: return WriteSettingsBlock(cmd, packet::kWriteSecondSettings, file);
        case TypeCode::UserName: return WriteUserName(cmd, file);
        default: return CMD_SUCCESS;
    }
}

}  // namespace orvosync
