#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velarun::garmin {

// The three pipes of a Garmin USB receiver. The real one is reached through libusb; the tests
// put a fake receiver behind this.
class UsbTransport {
public:
    virtual ~UsbTransport() = default;
    // Reads the interrupt pipe: the count read, 0 when nothing came in time, -1 on an error.
    virtual long readInterrupt(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
    // Reads the bulk pipe, as readInterrupt.
    virtual long readBulk(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
    // Writes to the bulk pipe (an empty span is a zero-length transfer); false on an error.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // The largest transfer of the bulk pipe.
    virtual std::size_t packetSize() const = 0;
};

}  // namespace velarun::garmin
