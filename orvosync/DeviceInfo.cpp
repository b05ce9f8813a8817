/*
 * Decodes the logger's 32-byte information record and its 25-byte pointer reply into plain
 * structs. All multi-byte fields are read little-endian at fixed offsets.
 */
#include "orvosync/DeviceInfo.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "orvosync/Bytes.h"
#include "orvosync/Messages.h"

namespace orvosync {

DeviceInfo ParseDeviceInfo(std::span<const std::uint8_t> record) {
    // The record is copied into a zeroed 32-byte array, so a short record reads as zeros and no
    // read goes past its end.
    std::array<std::uint8_t, kDeviceInfoBytes> r{};
    std::copy_n(record.begin(), std::min(record.size(), r.size()), r.begin());
    DeviceInfo info;
    info.waypointCount = readU16le(r, 0);
    info.routeCount = r[2];
    info.trackDataFlag = r[3];
    info.trackAddress = readU32le(r, 4);
    info.serialNumber = readU32le(r, 8);
    info.trackPointCount = readU16le(r, 12);
    info.version = readU16le(r, 14);
    const char* name = reinterpret_cast<const char*>(r.data() + 16);
    // The name takes bytes 16 to 31 and stops at the first zero, or after 16 characters.
    info.userName.assign(name, strnlen(name, 16));
    // A device below version 18, or an empty record, gets the placeholder name, whatever bytes 16
    // to 31 hold.
    if (info.version < kFirstVersionWithUserName || record.empty()) info.userName = text::kUnknownUserName;
    return info;
}

std::optional<LoggerPointers> ParseLoggerPointers(std::span<const std::uint8_t> packet) {
    // Any other length yields nothing.
    if (packet.size() != kLoggerPointerPacketBytes) return std::nullopt;
    // The four pointers are the 16 bytes after the packet's first five.
    std::span<const std::uint8_t> data = packet.subspan(5, 16);
    return LoggerPointers{readU32le(data, 0), readU32le(data, 4), readU32le(data, 8), readU32le(data, 12)};
}

}  // namespace orvosync
