// -D: deleting lists on the logger, erasing its track memory, resetting settings and speed histories.

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/CommandLine.h"
#include "orvosync/Commands.h"
#include "orvosync/MemoryTransfer.h"

namespace orvosync {

namespace {

constexpr std::uint32_t kTrackMemoryAddress = 0x400e0000;
constexpr std::uint32_t kTrackMemoryLength = 262144;  // 8192 track points of 32 bytes
// The delete commands carry four bytes; the device reads the value 0x00F0 from bytes 2-3.
constexpr std::array<std::uint8_t, 4> kDeleteArgument = {0x00, 0x00, 0xF0, 0x00};

int DeleteWaypoints(Device& device) {
    // Routes refer to waypoints by number, so waypoints may only go once no route is left.
    if (device.QueryInfo().info.routeCount > 0) return ERROR_DEL_WPT_NOT_ALLOW;
    device.link().SendPacket(packet::kDeleteWaypoints, kDeleteArgument);
    return device.link().ReceivePacket(4000) == packet::kAck ? CMD_SUCCESS : ERROR_DEL_WAYPOINT;
}

int DeleteRoutes(Device& device) {
    device.link().SendPacket(packet::kDeleteRoutes, kDeleteArgument);
    return device.link().ReceivePacket(1000) == packet::kAck ? CMD_SUCCESS : ERROR_DEL_ROUTE;
}

int DeleteTracks(Device& device) {
    return EraseSectors(device, kTrackMemoryAddress, kTrackMemoryLength) == CMD_SUCCESS ? CMD_SUCCESS
                                                                                        : ERROR_DEL_TRACK;
}

int QueryOnly(Device& device, std::uint8_t type) {
    return device.Query(type).result == CMD_SUCCESS ? CMD_SUCCESS : ERROR_INVALID_CMD;
}

}  // namespace

int RunDelete(DeviceCommand& cmd) {
    Device& device = cmd.device;
    auto connected = [&](auto body) { return WithConnection(device, body); };
    switch (ParseTypeKeyword(cmd.Arg(4))) {
        case TypeCode::Waypoints: return connected([&] { return DeleteWaypoints(device); });
        case TypeCode::Routes: return connected([&] { return DeleteRoutes(device); });
        case TypeCode::Tracks: return connected([&] { return DeleteTracks(device); });
        case TypeCode::Settings: return connected([&] { return QueryOnly(device, packet::kResetSettings); });
        case TypeCode::SpeedMax: return connected([&] { return QueryOnly(device, packet::kClearSpeedMax); });
        case TypeCode::SpeedMaxAvg: return connected([&] { return QueryOnly(device, packet::kClearSpeedMaxAvg); });
        default: return CMD_SUCCESS;
    }
}

}  // namespace orvosync
