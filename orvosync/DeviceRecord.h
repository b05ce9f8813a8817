#pragma once
// The 32-byte record in which the logger keeps waypoints, route entries and track points.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvosync {

inline constexpr std::size_t kRecordBytes = 32;

namespace record {
inline constexpr std::uint16_t kWaypoint = 0x4000;
inline constexpr std::uint16_t kRouteStart = 0x2000;
inline constexpr std::uint16_t kRouteContinuation = 0x2010;
inline constexpr std::uint16_t kUnusedEntry = 0xFFFF;
inline constexpr char kToolMarker = 'Z';
inline constexpr char kRouteStartMarker = '{';
inline constexpr char kRouteMiddleMarker = '|';
inline constexpr char kRouteLastMarker = '}';
inline constexpr char kValidMarker = '~';
inline constexpr std::uint8_t kErased = 0xFF;
inline constexpr std::size_t kRouteEntriesPerRecord = 14;
inline constexpr std::size_t kMaxRouteContinuations = 9;
inline constexpr std::size_t kMaxWaypointName = 7;
inline constexpr std::size_t kMaxRouteName = 11;
}  // namespace record

struct DeviceRecord {
    std::array<std::uint8_t, kRecordBytes> bytes{};

    std::uint16_t Kind() const;
    std::uint16_t Number() const;  // waypoint number, route number
    std::string WaypointName() const;
    std::string RouteName() const;
    std::int32_t LatitudeE7() const;
    std::int32_t LongitudeE7() const;
    std::int16_t AltitudeFeet() const;
    int Year() const { return 2000 + bytes[22]; }
    int Month() const { return bytes[23]; }
    int Day() const { return bytes[24]; }
    int Hour() const { return bytes[25]; }
    int Minute() const { return bytes[26]; }
    int Second() const { return bytes[27]; }
    int Symbol() const { return bytes[28]; }
    int SpeedUnits() const { return bytes[29]; }  // 2 km/h each
    char Marker() const { return static_cast<char>(bytes[30]); }
    bool IsValidTrackPoint() const { return bytes[31] == record::kValidMarker; }
    // Waypoint numbers listed by a route continuation record (unused entries left out).
    std::vector<std::uint16_t> RouteEntries() const;
};

using RouteRecords = std::vector<DeviceRecord>;

// Whole records of a byte block (a trailing partial record is left out).
std::vector<DeviceRecord> SplitRecords(std::span<const std::uint8_t> bytes);
// The records of a dump file: up to the end or the first record marked erased in byte 31.
std::vector<DeviceRecord> DumpFileRecords(std::span<const std::uint8_t> file);
// The routes in a block of route records: each starts with a first record and takes the
// continuation records after it.
std::vector<RouteRecords> SplitRoutes(std::span<const DeviceRecord> records);

}  // namespace orvosync
