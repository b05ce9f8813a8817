/*
 * Splits device memory dumps into fixed-size DeviceRecord values and reads their fields at fixed
 * little-endian offsets. DumpFileRecords limits how many records are read and stops at the first
 * erased one. SplitRoutes then groups route records into routes, each a start record followed by
 * its continuations.
 */
#include "orvosync/DeviceRecord.h"

#include <cstring>

#include "orvosync/Bytes.h"

namespace orvosync {

namespace {
// The text ends at the first zero byte or after maxLength characters, whichever comes first.
std::string TextField(const std::array<std::uint8_t, kRecordBytes>& bytes, std::size_t at, std::size_t maxLength) {
    const char* start = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(start, strnlen(start, maxLength));
}
// Dump files of this size and above are walked to their end rather than to the track memory size.
constexpr std::size_t kLargeDumpBytes = 262144;
constexpr std::size_t kTrackMemoryRecords = 8192;
}  // namespace

std::uint16_t DeviceRecord::Kind() const { return readU16le(bytes, 0); }
std::uint16_t DeviceRecord::Number() const { return readU16le(bytes, 2); }
std::string DeviceRecord::WaypointName() const { return TextField(bytes, 4, record::kMaxWaypointName); }
std::string DeviceRecord::RouteName() const { return TextField(bytes, 4, record::kMaxRouteName); }
std::int32_t DeviceRecord::LatitudeE7() const { return static_cast<std::int32_t>(readU32le(bytes, 12)); }
std::int32_t DeviceRecord::LongitudeE7() const { return static_cast<std::int32_t>(readU32le(bytes, 16)); }
std::int16_t DeviceRecord::AltitudeFeet() const { return static_cast<std::int16_t>(readU16le(bytes, 20)); }

std::vector<std::uint16_t> DeviceRecord::RouteEntries() const {
    std::vector<std::uint16_t> entries;
    for (std::size_t i = 0; i < record::kRouteEntriesPerRecord; ++i) {
        // Entries are 16-bit numbers from offset 2. Slots holding the unused marker are skipped,
        // so gaps close up.
        const std::uint16_t number = readU16le(bytes, 2 + 2 * i);
        if (number != record::kUnusedEntry) entries.push_back(number);
    }
    return entries;
}

std::vector<DeviceRecord> SplitRecords(std::span<const std::uint8_t> bytes) {
    // A trailing partial record is ignored.
    std::vector<DeviceRecord> records(bytes.size() / kRecordBytes);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::memcpy(records[i].bytes.data(), bytes.data() + i * kRecordBytes, kRecordBytes);
    }
    return records;
}

std::vector<DeviceRecord> DumpFileRecords(std::span<const std::uint8_t> file) {
    const std::size_t whole = file.size() / kRecordBytes;
    // A file of 262144 bytes or more gives all its whole records. A smaller one is capped at 8192
    // records.
    const std::size_t limit = file.size() >= kLargeDumpBytes ? whole : kTrackMemoryRecords;
    std::vector<DeviceRecord> records = SplitRecords(file.first(std::min(whole, limit) * kRecordBytes));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The first record whose byte 31 is the erased mark ends the list. Later records are
        // dropped even if they hold data.
        if (records[i].bytes[31] == record::kErased) {
            records.resize(i);
            break;
        }
    }
    return records;
}

// A continuation that comes before any start record is dropped, and so are records of any other
// kind.
std::vector<RouteRecords> SplitRoutes(std::span<const DeviceRecord> records) {
    std::vector<RouteRecords> routes;
    for (const DeviceRecord& r : records) {
        if (r.Kind() == record::kRouteStart) {
            routes.push_back({r});
        } else if (r.Kind() == record::kRouteContinuation && !routes.empty() &&
                   routes.back().size() <= record::kMaxRouteContinuations) {
            routes.back().push_back(r);
        }
    }
    return routes;
}

}  // namespace orvosync
