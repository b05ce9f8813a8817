/*
 * Manages one session with the logger over a Link. Connect opens the port and performs a sync
 * handshake, with a separate probe to tell old firmware apart from no device. Query and QueryInfo
 * each send one type byte and wait for the single packet that answers it. The connected_ flag
 * makes a second Connect a no-op, and the destructor disconnects.
 */
#include "orvosync/Device.h"

#include "libs/returncodes/ReturnCode.h"

namespace orvosync {

namespace {
constexpr std::size_t kQueryCapacity = 1024;
constexpr int kSyncAttempts = 2;
}  // namespace

std::span<const std::uint8_t> QueryReply::Data() const {
    // A packet too short to hold a frame and its type byte yields an empty span.
    if (packet.size() < packet::kFrameBytes + 1) return {};
    return std::span<const std::uint8_t>(packet).subspan(5, packet.size() - packet::kFrameBytes - 1);
}

Device::Device(std::string devicePath, const Timing& timing, Progress& progress)
    : devicePath_(std::move(devicePath)), link_(timing), progress_(progress) {}

Device::~Device() { Disconnect(); }

int Device::Connect() {
    // A second Connect skips the handshake and reuses the open link.
    if (connected_) return CMD_SUCCESS;
    if (!link_.Open(devicePath_)) return ERROR_OPEN_PORT_FAILED;
    // The synchronisation is sent up to twice, each time waiting 500 for an acknowledgement.
    for (int attempt = 0; attempt < kSyncAttempts; ++attempt) {
        link_.SendType(packet::kSynchronise);
        if (link_.AwaitType(packet::kAck, 500) == 0) {
            connected_ = true;
            link_.SendType(packet::kFirmwareVersion);
            // The firmware-version reply is awaited but not checked, so the connection counts as
            // made either way.
            link_.AwaitType(packet::kData, 500);
            return CMD_SUCCESS;
        }
    }
    // Old firmware ignores the synchronisation but still answers this probe.
    link_.SendType(packet::kProbeOldFirmware);
    const bool probeAnswered = link_.AwaitType(packet::kAck, 500) == 0;
    // The port is closed on every failed handshake, so connected_ stays false.
    link_.Close();
    return probeAnswered ? ERROR_FIRMWARE_OBSOLETE : ERROR_NO_DEVICE_DETECTED;
}

void Device::Disconnect() {
    link_.Close();
    connected_ = false;
}

QueryReply Device::Query(std::uint8_t type) {
    QueryReply reply;
    link_.SendType(type);
    // When nothing arrives, the result keeps its default of 1 and the packet stays empty.
    if (link_.ReceivePacket(1000) < 0) return reply;
    std::span<const std::uint8_t> packet = link_.Packet();
    // A packet longer than 1024 bytes is refused with ERROR_INVALID_CMD and nothing is copied.
    if (packet.size() > kQueryCapacity) {
        reply.result = ERROR_INVALID_CMD;
        return reply;
    }
    reply.packet.assign(packet.begin(), packet.end());
    reply.result = CMD_SUCCESS;
    return reply;
}

InfoReply Device::QueryInfo() {
    InfoReply reply;
    link_.SendType(packet::kDeviceInfo);
    if (link_.ReceivePacket(1000) == packet::kData) {
        // Only a data reply is decoded, and it is cut to 32 bytes.
        reply.info = ParseDeviceInfo(link_.Data().first(std::min(link_.Data().size(), kDeviceInfoBytes)));
        reply.result = CMD_SUCCESS;
    } else {
        // With no record, the counts are all zero and the user name is the placeholder text.
        reply.info = ParseDeviceInfo({});
        reply.result = ERROR_FILE;
    }
    return reply;
}

}  // namespace orvosync
