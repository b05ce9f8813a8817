#pragma once

#include <cstdint>
#include <optional>

#include "velarun/devices/garmin/GarminPacket.h"

namespace velarun::garmin {

inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kEtx = 0x03;
// The longest frame the serial link accepts; anything longer is line noise.
inline constexpr std::size_t kSerialReceiveBuffer = 300;

// A packet as it goes down the serial line: DLE, id, size, data, checksum, DLE, ETX. Every
// DLE after the id is doubled (size and checksum too, as receivers expect), so a frame end is
// never mistaken inside the data. Only the low byte of the id is sent.
Bytes encodeSerialPacket(std::uint16_t id, const Bytes& data);

// Collects frames from the bytes of a serial line, dropping the doubled DLEs. Checksums are not
// checked; bytes outside a frame and frames longer than the receive buffer are skipped.
class SerialFrameDecoder {
public:
    // Feeds one byte; a packet when it completed a frame.
    std::optional<Packet> push(std::uint8_t byte);
    void reset();

private:
    enum class State { Idle, Id, Body, BodyDle };
    State state_ = State::Idle;
    std::uint8_t id_ = 0;
    Bytes body_;
    bool overflow_ = false;
};

}  // namespace velarun::garmin
