/*
 * Downloads the receiver's stored waypoints over a link whose receiver is already identified.
 * readWaypoints sends the waypoint transfer command and takes the announced count from the first
 * records packet. It sizes the list to that count and fills entries in arrival order until the
 * transfer-complete packet. DownloadGarminWaypoints runs it through withGarminReceiver, which
 * supplies the link and the receiver description. Both functions clear the list first, and every
 * failure path inside the transfer clears it again, so a failure leaves it empty.
 */
#include "velarun/devices/garmin/GarminWaypoints.h"

#include "velarun/devices/garmin/GarminRecords.h"
#include "velarun/devices/garmin/GarminTexts.h"
#include "velarun/model/Format.h"

namespace velarun::garmin {

namespace texts = garmin_texts;

bool readWaypoints(Link& link, const ReceiverInfo& receiver, std::vector<Waypoint>& waypoints, UserInterface& ui,
                   Clock& clock) {
    waypoints.clear();
    const double started = clock.wallSeconds();
    if (!link.send(commandPacket(kTransferWaypoints))) {
        if (*link.lastError()) ui.showMessage(link.lastError());
        ui.showMessage(texts::kCannotSendCommandData);
        return false;
    }
    const std::optional<Packet> records = receiveApplicationPacket(link, kRecords, ui);
    if (!records) return false;
    // The count is a 16-bit value, so 0 to 65535. The resize leaves every slot as a fresh
    // Waypoint, which is what unsent entries keep.
    const int count = readU16(records->data, 0);
    ui.setStatusText(format(texts::kWaypointCount, count));
    waypoints.resize(static_cast<std::size_t>(count));

    std::size_t filled = 0;
    // More packets than the announced ones are received and passed over, but not for ever.
    const long mostPackets = 2L * count + 65536;
    for (long received = 0;; ++received) {
        // A transfer the person stopped ends without a word and keeps nothing.
        if (ui.cancelRequested()) {
            waypoints.clear();
            return false;
        }
        std::optional<Packet> packet = received < mostPackets ? link.receive() : std::nullopt;
        if (!packet) {
            ui.showMessage(texts::kNoAnswer);
            waypoints.clear();
            return false;
        }
        if (packet->type != kApplicationLayer) continue;
        if (packet->id == kTransferComplete) break;
        // Waypoint packets beyond the announced count are skipped, so a receiver that sends more
        // than it announced cannot write past the vector.
        if (packet->id != kWaypointData || filled >= waypoints.size()) continue;
        const WaypointRecord record = decodeWaypoint(packet->data, receiver.capabilities.waypointType);
        Waypoint& waypoint = waypoints[filled++];
        waypoint = {record.latitude, record.longitude, record.altitude, record.name};
        ui.setStatusText(format(texts::kWaypointProgress, static_cast<int>(filled), count, record.name.c_str(),
                                record.latitude, record.longitude, record.altitude));
    }
    const double seconds = clock.wallSeconds() - started;
    // The rate is 0 when no time elapsed, so there is no division by zero.
    ui.setStatusText(format(texts::kWaypointRate, count, seconds, seconds > 0 ? count / seconds : 0.0));
    return true;
}

bool DownloadGarminWaypoints(const GarminPort& port, std::vector<Waypoint>& waypoints, UserInterface& ui,
                             Clock& clock) {
    waypoints.clear();
    return withGarminReceiver(port, ui, [&](Link& link, const ReceiverInfo& receiver) {
        return readWaypoints(link, receiver, waypoints, ui, clock);
    });
}

}  // namespace velarun::garmin
