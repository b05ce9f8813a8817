/*
 * Carries Garmin packets over a serial port at 9600 baud. Outgoing packets are framed by
 * encodeSerialPacket, and incoming bytes go through a SerialFrameDecoder. send repeats a packet
 * until the matching ACK arrives or the attempts run out, while receive acknowledges each packet
 * as soon as it is read. Bytes read but not yet decoded stay in pending_ between calls, so a chunk
 * holding the tail of one frame and the head of the next loses nothing.
 */
#include "velarun/devices/garmin/SerialLink.h"

#include <array>

#include "velarun/devices/garmin/GarminTexts.h"

namespace velarun::garmin {

namespace texts = garmin_texts;
using Clock = std::chrono::steady_clock;

namespace {

constexpr unsigned kBaudRate = 9600;

}  // namespace

SerialLink::SerialLink(LinkTiming timing) : timing_(timing) {}

SerialLink::~SerialLink() { close(); }

void SerialLink::close() { port_.Close(); }

bool SerialLink::start(const std::string& devicePath, UserInterface& ui) {
    if (!port_.Open(devicePath)) {
        ui.showMessage(texts::kCannotOpenPort);
        return false;
    }
    if (!port_.Configure(kBaudRate)) {
        ui.showMessage(texts::kCannotConfigurePort);
        close();
        return false;
    }
    port_.PurgeInput();
    // The abort ends any transfer the receiver was still in, and the purge before it drops stale
    // input bytes.
    if (!send(commandPacket(kAbortTransfer))) {
        ui.showMessage(lastError_);
        ui.showMessage(texts::kCannotSendCommandData);
        close();
        return false;
    }
    return true;
}

bool SerialLink::write(const Packet& packet) {
    const Bytes frame = encodeSerialPacket(packet.id, packet.data);
    return port_.Write(frame);
}

std::optional<Packet> SerialLink::readPacket(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Buffered bytes are decoded first; the port is read only when they are used up, and then
        // only for what is left of the deadline.
        while (pendingAt_ < pending_.size()) {
            if (auto packet = decoder_.push(pending_[pendingAt_++])) return packet;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        std::array<std::uint8_t, 256> chunk;
        const long count = port_.Read(chunk, left);
        if (count < 0) return std::nullopt;
        // A read of 0 bytes empties the buffer and loops until the deadline passes.
        pending_.assign(chunk.begin(), chunk.begin() + count);
        pendingAt_ = 0;
    }
}

bool SerialLink::send(const Packet& packet) {
    lastError_ = texts::kNotAcknowledged;
    for (int attempt = 0; attempt < timing_.sendAttempts; ++attempt) {
        if (!write(packet)) return false;
        const std::optional<Packet> reply = readPacket(timing_.ackTimeout);
        // Only an ACK naming the low byte of the sent id counts. Any other packet read here is
        // consumed, and it uses up the attempt.
        if (reply && reply->id == kAck && !reply->data.empty() && reply->data[0] == (packet.id & 0xFF)) {
            lastError_ = "";
            return true;
        }
    }
    return false;
}

std::optional<Packet> SerialLink::receive() {
    std::optional<Packet> packet = readPacket(timing_.packetTimeout);
    if (!packet) return std::nullopt;
    // Acknowledged at once; the receiver sends the next packet when it sees this.
    write({kApplicationLayer, kAck, {static_cast<std::uint8_t>(packet->id & 0xFF), 0}});
    return packet;
}

}  // namespace velarun::garmin
