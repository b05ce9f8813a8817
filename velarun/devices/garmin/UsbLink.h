#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "velarun/devices/garmin/GarminLink.h"
#include "velarun/devices/garmin/LinkTiming.h"
#include "velarun/devices/garmin/UsbTransport.h"

namespace velarun::garmin {

inline constexpr std::size_t kUsbHeaderSize = 12;
inline constexpr std::size_t kInterruptPiece = 64;
inline constexpr std::size_t kBulkRead = 4096;

// A packet as the USB layer carries it: type, three reserved bytes, 16-bit id, two reserved
// bytes, 32-bit data size, all little-endian, then the data.
Bytes encodeUsbPacket(const Packet& packet);
// Every whole packet in a transfer, in order; a cut packet at the end is dropped.
std::vector<Packet> decodeUsbPackets(const Bytes& bytes);

// The USB link: packets on the interrupt pipe, and after "data available" on the bulk pipe.
class UsbLink : public Link {
public:
    UsbLink(UsbTransport& transport, LinkTiming timing = {});

    // Starts the session; the receiver's unit id when it told one. False when it never
    // answered (the message is the caller's).
    bool startSession();
    std::optional<std::uint32_t> unitId() const { return unitId_; }

    bool send(const Packet& packet) override;
    std::optional<Packet> receive() override;
    bool isUsb() const override { return true; }

private:
    // Reads one interrupt transfer (64-byte pieces while they come whole) and what it
    // announces; false when nothing came in time.
    bool fetch(std::chrono::milliseconds timeout);
    void drainBulk();

    UsbTransport& transport_;
    LinkTiming timing_;
    std::deque<Packet> queue_;
    std::optional<std::uint32_t> unitId_;
};

}  // namespace velarun::garmin
