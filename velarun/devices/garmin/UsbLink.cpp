/*
 * Carries Garmin packets over a UsbTransport. Packets go out on the bulk pipe behind a 12-byte
 * header and arrive on the interrupt pipe. When the receiver announces data available, the bulk
 * pipe is read until it runs quiet. Every decoded packet goes into queue_, and receive hands them
 * out in order, fetching more only when the queue is empty. startSession sends the start-session
 * request and keeps the unit id from the reply.
 */
#include "velarun/devices/garmin/UsbLink.h"

#include <algorithm>
#include <array>

namespace velarun::garmin {

using SteadyClock = std::chrono::steady_clock;

namespace {

// Pieces of one transfer that belong together follow each other at once.
constexpr std::chrono::milliseconds kNextPiece{100};

std::chrono::milliseconds remaining(SteadyClock::time_point deadline) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
}

}  // namespace

Bytes encodeUsbPacket(const Packet& packet) {
    const auto size = static_cast<std::uint32_t>(packet.data.size());
    // Bytes 1-3 and 6-7 are the reserved ones and stay zero.
    Bytes out(kUsbHeaderSize + size, 0);
    out[0] = packet.type;
    out[4] = static_cast<std::uint8_t>(packet.id & 0xFF);
    out[5] = static_cast<std::uint8_t>(packet.id >> 8);
    // The size is written little-endian: a 300-byte payload gives 0x2C, 0x01, 0, 0.
    for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    std::copy(packet.data.begin(), packet.data.end(), out.begin() + kUsbHeaderSize);
    return out;
}

std::vector<Packet> decodeUsbPackets(const Bytes& bytes) {
    std::vector<Packet> packets;
    std::size_t at = 0;
    while (bytes.size() - at >= kUsbHeaderSize) {
        const Bytes header(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + kUsbHeaderSize));
        const std::uint32_t size = readU32(header, 8);
        // The size is compared with what remains, not added to at, so a huge garbage size cannot
        // overflow. The first packet that does not fit ends decoding.
        if (size > bytes.size() - at - kUsbHeaderSize) break;
        const auto begin = bytes.begin() + static_cast<long>(at + kUsbHeaderSize);
        packets.push_back({header[0], readU16(header, 4), Bytes(begin, begin + size)});
        at += kUsbHeaderSize + size;
    }
    return packets;
}

UsbLink::UsbLink(UsbTransport& transport, LinkTiming timing) : transport_(transport), timing_(timing) {}

bool UsbLink::send(const Packet& packet) {
    const Bytes bytes = encodeUsbPacket(packet);
    if (!transport_.write(bytes)) return false;
    // A transfer of whole USB packets needs an empty one to end it.
    const std::size_t packetSize = transport_.packetSize();
    // For example, with a packet size of 64 and 52 data bytes, 12+52 = 64 is an exact multiple, so
    // an empty write follows.
    if (packetSize > 0 && bytes.size() % packetSize == 0) return transport_.write({});
    return true;
}

void UsbLink::drainBulk() {
    std::array<std::uint8_t, kBulkRead> buffer;
    // Every packet of the bulk pipe counts, not only the last transfer: a receiver may queue
    // several before the pipe runs empty.
    for (;;) {
        const long count = transport_.readBulk(buffer, timing_.packetTimeout);
        // A read of 0 means the pipe stayed quiet for a whole packetTimeout, so each drain ends by
        // waiting that long. An error also ends the drain.
        if (count <= 0) return;
        for (Packet& packet : decodeUsbPackets(Bytes(buffer.begin(), buffer.begin() + count)))
            queue_.push_back(std::move(packet));
    }
}

bool UsbLink::fetch(std::chrono::milliseconds timeout) {
    std::array<std::uint8_t, kInterruptPiece> piece;
    long count = transport_.readInterrupt(piece, timeout);
    if (count <= 0) return false;
    Bytes transfer(piece.begin(), piece.begin() + count);
    // A full 64-byte piece means more may follow. Each further piece is waited for up to 100 ms,
    // until a short or empty read.
    while (count == static_cast<long>(kInterruptPiece)) {
        count = transport_.readInterrupt(piece, kNextPiece);
        if (count > 0) transfer.insert(transfer.end(), piece.begin(), piece.begin() + count);
    }
    for (Packet& packet : decodeUsbPackets(transfer)) {
        // The data-available notice itself is not queued. The bulk packets it brings are queued
        // ahead of any later packets of the same interrupt transfer.
        if (packet.is(kUsbProtocolLayer, kDataAvailable))
            drainBulk();
        else
            queue_.push_back(std::move(packet));
    }
    return true;
}

std::optional<Packet> UsbLink::receive() {
    const auto deadline = SteadyClock::now() + timing_.packetTimeout;
    while (queue_.empty()) {
        const auto left = remaining(deadline);
        // fetch can succeed without queuing anything, for example on a data-available notice
        // followed by an empty bulk pipe, so the loop checks again.
        if (left.count() <= 0 || !fetch(left)) return std::nullopt;
    }
    Packet packet = std::move(queue_.front());
    queue_.pop_front();
    return packet;
}

bool UsbLink::startSession() {
    if (!send({kUsbProtocolLayer, kStartSession, {}})) return false;
    const auto deadline = SteadyClock::now() + timing_.packetTimeout;
    while (remaining(deadline).count() > 0) {
        const std::optional<Packet> packet = receive();
        if (!packet) return false;
        // Other packets are dropped while waiting. A reply whose data is not exactly 4 bytes still
        // starts the session, but leaves the unit id empty.
        if (!packet->is(kUsbProtocolLayer, kSessionStarted)) continue;
        if (packet->data.size() == 4) unitId_ = readU32(packet->data, 0);
        return true;
    }
    return false;
}

}  // namespace velarun::garmin
