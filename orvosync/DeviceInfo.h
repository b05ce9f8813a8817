#pragma once
// The records the logger answers with: its information record and its memory pointers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvosync {

struct DeviceInfo {
    std::uint16_t waypointCount = 0;
    std::uint8_t routeCount = 0;
    std::uint8_t trackDataFlag = 0;
    std::uint32_t trackAddress = 0;
    std::uint32_t serialNumber = 0;
    std::uint16_t trackPointCount = 0;
    std::uint16_t version = 0;
    std::string userName;  // "unknown" when the device has none
};

inline constexpr std::size_t kDeviceInfoBytes = 32;
// Devices below this version keep no user name.
inline constexpr std::uint16_t kFirstVersionWithUserName = 18;

// Decodes the 32-byte record; missing bytes count as zero.
DeviceInfo ParseDeviceInfo(std::span<const std::uint8_t> record);

struct LoggerPointers {
    std::uint32_t memoryStart = 0;
    std::uint32_t memorySize = 0;
    std::uint32_t readPosition = 0;   // oldest data
    std::uint32_t writePosition = 0;  // next free byte
};

inline constexpr std::size_t kLoggerPointerPacketBytes = 25;

// From the whole reply packet, which must be exactly 25 bytes long.
std::optional<LoggerPointers> ParseLoggerPointers(std::span<const std::uint8_t> packet);

}  // namespace orvosync
