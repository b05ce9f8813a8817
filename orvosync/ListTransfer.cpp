/*
 * Moves waypoints and routes between the tool and the logger as 32-byte records over the device's
 * link. Reads request address ranges and wait for a data packet: waypoints 32 at a time, routes
 * with one request per index. Uploads send waypoints in groups of up to 15, each with its own
 * announcement and retries, and each route as one packet of at most 10 records.
 */
#include "orvosync/ListTransfer.h"

#include <algorithm>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Bytes.h"

namespace orvosync {

namespace {
constexpr std::uint16_t kWaypointsPerRequest = 32;
constexpr int kWaypointReadRetries = 5;
constexpr std::size_t kWaypointsPerUpload = 15;
constexpr int kUploadAttempts = 5;
constexpr std::size_t kMaxRouteRecordsPerUpload = 10;

// Concatenates the raw records in order, so n records give 32·n bytes.
Bytes RecordBytes(std::span<const DeviceRecord> records) {
    Bytes bytes;
    for (const DeviceRecord& r : records) bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
    return bytes;
}

// One group: the announcement, the records, then an acknowledgement followed by a data reply.
// Only a silent device is tried again; any other answer ends the upload.
bool UploadWaypointGroup(Device& device, std::span<const DeviceRecord> group) {
    Link& link = device.link();
    const Bytes bytes = RecordBytes(group);
    for (int attempt = 0; attempt < kUploadAttempts; ++attempt) {
        link.SendPacket(packet::kAnnounceWaypoints, AddressRequest(0, static_cast<std::uint16_t>(bytes.size()), 0));
        device.timing().Sleep(750);
        link.SendPacket(packet::kData, bytes);
        device.timing().Sleep(100);
        // The wait grows with each attempt: 3000 ms on the first, 4000 ms on the second, up to
        // 7000 ms on the fifth.
        const int reply = link.ReceivePacket(attempt * 1000 + 3000);
        if (reply == kReceiveTimeout) continue;
        return reply == packet::kAck &&
               link.ReceivePacket(static_cast<int>(group.size()) * 50 + attempt * 1000 + 2000) == packet::kData;
    }
    return false;
}

}  // namespace

WaypointRead ReadWaypoints(Device& device, std::uint16_t count) {
    WaypointRead read;
    if (count == 0) {
        read.result = ERROR_NULL_WAYPOINT;
        return read;
    }
    Link& link = device.link();
    // One retry budget covers the whole read, not each request.
    int retries = kWaypointReadRetries;
    for (std::uint16_t first = 0; first < count;) {
        // Each request covers at most 32 waypoints; 70 waypoints are asked for as 32, 32, then 6.
        const std::uint16_t n = std::min<std::uint16_t>(kWaypointsPerRequest, count - first);
        link.SendPacket(packet::kReadWaypoints, AddressRequest(first, n, 1));
        // A failed request is sent again for the same first waypoint; data shorter than n records
        // counts as a failure.
        if (link.AwaitType(packet::kData, 4000) == 0 && link.Data().size() >= n * kRecordBytes) {
            const std::vector<DeviceRecord> records = SplitRecords(link.Data().first(n * kRecordBytes));
            read.waypoints.insert(read.waypoints.end(), records.begin(), records.end());
            first += n;
        } else if (retries-- <= 0) {
            read.result = ERROR_READ_LEN;
            return read;
        }
    }
    return read;
}

std::vector<RouteRecords> ReadRoutes(Device& device, std::uint8_t count) {
    Link& link = device.link();
    std::vector<RouteRecords> routes;
    for (std::uint8_t index = 0; index < count; ++index) {
        link.SendPacket(packet::kReadRoute, AddressRequest(index, 0, 1));
        // A route whose data does not arrive within 2000 ms is skipped.
        if (link.AwaitType(packet::kData, 2000) != 0) continue;
        const std::vector<RouteRecords> read = SplitRoutes(SplitRecords(link.Data()));
        routes.insert(routes.end(), read.begin(), read.end());
    }
    return routes;
}

int UploadWaypoints(Device& device, std::span<const DeviceRecord> waypoints) {
    for (std::size_t start = 0; start < waypoints.size(); start += kWaypointsPerUpload) {
        const std::size_t n = std::min(kWaypointsPerUpload, waypoints.size() - start);
        if (!UploadWaypointGroup(device, waypoints.subspan(start, n))) return ERROR_UPLOAD;
    }
    return CMD_SUCCESS;
}

int UploadRoutes(Device& device, std::span<const RouteRecords> routes) {
    Link& link = device.link();
    int uploaded = 0;
    for (const RouteRecords& route : routes) {
        // Records beyond the tenth of a route are not sent.
        const std::size_t n = std::min(kMaxRouteRecordsPerUpload, route.size());
        link.SendPacket(packet::kUploadRoute, RecordBytes(std::span<const DeviceRecord>(route).first(n)));
        if (link.AwaitType(packet::kAck, 5000) == 0 && link.AwaitType(packet::kData, 4000) == 0) ++uploaded;
    }
    // Success needs every route to be acknowledged and then answered with data.
    return uploaded == static_cast<int>(routes.size()) ? CMD_SUCCESS : ERROR_UPLOAD;
}

}  // namespace orvosync
