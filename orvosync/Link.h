#pragma once
// The serial link to a logger: the port at 115200 8N1, a reader thread that moves received bytes into
// a ring, and the packet send and receive calls on top of it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "libs/serial/SerialPort.h"
#include "orvosync/ByteRing.h"
#include "orvosync/Packet.h"
#include "orvosync/Timing.h"

namespace orvosync {

class Link {
public:
    explicit Link(const Timing& timing);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    bool Open(const std::string& devicePath);
    // Stops the reader, lets the device settle, discards pending input and closes the port.
    void Close();
    bool IsOpen() const { return port_.IsOpen(); }

    bool SendPacket(std::uint8_t type, std::span<const std::uint8_t> data);
    bool SendType(std::uint8_t type);

    // The type of the next complete packet, or kReceiveTimeout, kReceiveBadTrailer, kReceiveBadChecksum.
    // A time-out of 0 waits without limit.
    int ReceivePacket(int timeoutMs);
    // 0 when a packet of the type (any type for 0) arrived in time, 1 on time-out; others are dropped.
    int AwaitType(std::uint8_t type, int timeoutMs);

    std::span<const std::uint8_t> Packet() const { return assembler_.Packet(); }
    std::span<const std::uint8_t> Data() const { return assembler_.Data(); }

    const Timing& timing() const { return timing_; }

private:
    int ReceiveUntil(std::optional<std::chrono::steady_clock::time_point> deadline);
    void ReaderLoop();
    void StopReader();

    const Timing& timing_;
    serial::SerialPort port_;
    ByteRing ring_;
    PacketAssembler assembler_;
    std::thread reader_;
    std::atomic<bool> stopReader_{false};
};

}  // namespace orvosync
