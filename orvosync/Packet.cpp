/*
 * Frames outgoing packets and reassembles incoming ones byte by byte. EncodePacket and
 * PacketChecksum build the frame described in Packet.h. PacketAssembler scans for the two start
 * bytes, reads the length, waits for the whole frame and then checks the end mark and checksum. It
 * keeps the last finished frame in complete_ for Packet and Data.
 */
#include "orvosync/Packet.h"

#include "orvosync/Bytes.h"

namespace orvosync {

using packet::kEnd1;
using packet::kEnd2;
using packet::kStart1;
using packet::kStart2;

std::uint16_t PacketChecksum(std::uint8_t type, std::span<const std::uint8_t> data) {
    unsigned sum = type;
    for (std::uint8_t b : data) sum += b;
    // Example: type 0x14 with data {1, 2} sums to 0x17; the mask keeps 15 bits.
    return static_cast<std::uint16_t>(sum & 0x7FFF);
}

std::vector<std::uint8_t> EncodePacket(std::uint8_t type, std::span<const std::uint8_t> data) {
    // The length field counts the type byte, so an empty data span still sends a payload length of
    // 1.
    const std::size_t payload = data.size() + 1;
    const std::uint16_t checksum = PacketChecksum(type, data);
    std::vector<std::uint8_t> out;
    out.reserve(payload + packet::kFrameBytes);
    out.insert(out.end(), {kStart1, kStart2, static_cast<std::uint8_t>(payload & 0xFF),
                           static_cast<std::uint8_t>((payload >> 8) & 0xFF), type});
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), {static_cast<std::uint8_t>(checksum & 0xFF), static_cast<std::uint8_t>(checksum >> 8),
                           kEnd1, kEnd2});
    return out;
}

std::array<std::uint8_t, 7> AddressRequest(std::uint32_t address, std::uint16_t length, std::uint8_t flag) {
    return {static_cast<std::uint8_t>(address),       static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 24),
            static_cast<std::uint8_t>(length),        static_cast<std::uint8_t>(length >> 8),
            flag};
}

void PacketAssembler::Reset() {
    armed_ = false;
    inPacket_ = false;
    collecting_.clear();
}

std::optional<int> PacketAssembler::Push(std::uint8_t byte) {
    if (!inPacket_) {
        // armed_ means the previous byte was kStart1. A repeated kStart1 keeps it set, and any
        // other byte clears it.
        if (armed_ && byte == kStart2) {
            inPacket_ = true;
            collecting_.assign({kStart1, kStart2});
        } else {
            armed_ = byte == kStart1;
        }
        return std::nullopt;
    }
    collecting_.push_back(byte);
    if (collecting_.size() < 4) return std::nullopt;
    // Offsets are 0-1 for the start, 2-3 for the length and 4 for the type, followed by the data.
    // The checksum sits at 4 + payload and the end mark at 6 + payload, so a frame is payload + 8
    // bytes long.
    const std::size_t payload = readU16le(collecting_, 2);
    // A packet always has its type byte; a longer payload than any reply is noise.
    if (payload == 0 || payload > packet::kMaxPayload) {
        Reset();
        return std::nullopt;
    }
    if (collecting_.size() < payload + packet::kFrameBytes) return std::nullopt;

    // The frame is moved out before Reset clears the collector, so complete_ holds it even when
    // the trailer or the checksum fails.
    complete_.swap(collecting_);
    Reset();
    if (complete_[payload + 6] != kEnd1 || complete_[payload + 7] != kEnd2) return kReceiveBadTrailer;
    unsigned sum = 0;
    for (std::size_t i = 0; i < payload; ++i) sum += complete_[4 + i];
    if ((sum & 0x7FFF) != readU16le(complete_, payload + 4)) return kReceiveBadChecksum;
    return complete_[4];
}

std::span<const std::uint8_t> PacketAssembler::Data() const {
    if (complete_.size() < packet::kFrameBytes + 1) return {};
    // Skips the five header bytes and the frame tail, so the length is payload - 1; anything
    // shorter than a frame with its type byte gives an empty span.
    return std::span<const std::uint8_t>(complete_).subspan(5, complete_.size() - packet::kFrameBytes - 1);
}

}  // namespace orvosync
