#pragma once

#include <optional>

#include "velarun/devices/garmin/GarminPacket.h"

namespace velarun::garmin {

// One packet interface over the serial and the USB link, so the protocol above does not care
// which carries it.
class Link {
public:
    virtual ~Link() = default;
    // Sends one packet; a serial link waits for its acknowledgement. False when it did not go
    // through (the link keeps the reason in lastError()).
    virtual bool send(const Packet& packet) = 0;
    // The next packet from the receiver, acknowledged where the link needs it; nothing when
    // none arrives within the link's time-out.
    virtual std::optional<Packet> receive() = 0;
    // True for the USB link: its packets carry a type, and its product name has no id.
    virtual bool isUsb() const = 0;
    // A text for the person when the last send failed ("" when there is none).
    virtual const char* lastError() const { return ""; }
};

}  // namespace velarun::garmin
