#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velarun::garmin {

using Bytes = std::vector<std::uint8_t>;

// Packet types of the USB layer; a serial link carries application packets only.
inline constexpr std::uint8_t kUsbProtocolLayer = 0;
inline constexpr std::uint8_t kApplicationLayer = 20;

// Packet ids.
inline constexpr std::uint16_t kAck = 6;
inline constexpr std::uint16_t kCommandData = 10;
inline constexpr std::uint16_t kTransferComplete = 12;
inline constexpr std::uint16_t kRecords = 27;
inline constexpr std::uint16_t kTrackPointData = 34;
inline constexpr std::uint16_t kWaypointData = 35;
inline constexpr std::uint16_t kTrackHeader = 99;
inline constexpr std::uint16_t kProtocolArray = 253;
inline constexpr std::uint16_t kProductRequest = 254;
inline constexpr std::uint16_t kProductData = 255;
// Ids of the USB protocol layer.
inline constexpr std::uint16_t kDataAvailable = 2;
inline constexpr std::uint16_t kStartSession = 5;
inline constexpr std::uint16_t kSessionStarted = 6;

// Commands sent in command data packets.
inline constexpr std::uint16_t kAbortTransfer = 0;
inline constexpr std::uint16_t kTransferTracks = 6;
inline constexpr std::uint16_t kTransferWaypoints = 7;

struct Packet {
    std::uint8_t type = kApplicationLayer;
    std::uint16_t id = 0;
    Bytes data;

    bool is(std::uint8_t packetType, std::uint16_t packetId) const { return type == packetType && id == packetId; }
};

inline Packet commandPacket(std::uint16_t command) {
    return {kApplicationLayer, kCommandData,
            {static_cast<std::uint8_t>(command & 0xFF), static_cast<std::uint8_t>(command >> 8)}};
}

// Little-endian fields of packet data; a field beyond the end reads as zero, so a short packet
// never reads outside its data.
inline std::uint16_t readU16(const Bytes& data, std::size_t offset) {
    if (offset + 2 > data.size()) return 0;
    return static_cast<std::uint16_t>(data[offset] | data[offset + 1] << 8);
}
inline std::uint32_t readU32(const Bytes& data, std::size_t offset) {
    if (offset + 4 > data.size()) return 0;
    return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
}
inline std::int32_t readI32(const Bytes& data, std::size_t offset) {
    return static_cast<std::int32_t>(readU32(data, offset));
}
inline float readF32(const Bytes& data, std::size_t offset) {
    const std::uint32_t bits = readU32(data, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline std::uint8_t readU8(const Bytes& data, std::size_t offset) { return offset < data.size() ? data[offset] : 0; }

}  // namespace velarun::garmin
