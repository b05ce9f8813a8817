#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "velarun/devices/garmin/GarminLink.h"
#include "velarun/platform/UserInterface.h"

namespace velarun::garmin {

// What the receiver's protocol array says it speaks, as far as the downloads care.
struct Capabilities {
    bool linkL001 = false;
    bool commandA010 = false;
    bool waypointA100 = false;
    int waypointType = 0;    // 108, 109 or 110 (the first of them listed); 0 when none
    int trackPointType = 0;  // 301, 302 or 304 (the first of them listed); 0 when none
    bool indexedHeaders = false;  // D311: track headers carry an index, not a name

    // Every protocol the downloads rely on is there.
    bool sufficient() const {
        return linkL001 && commandA010 && waypointA100 && waypointType != 0 && trackPointType != 0;
    }
};

// Entries of a tag letter and a 16-bit number; a cut entry at the end is ignored.
Capabilities parseProtocolArray(const Bytes& data);

// The receiver as the document names it.
struct ReceiverInfo {
    std::uint16_t productId = 0;
    std::uint32_t unitId = 0;  // told by USB receivers only; 0 when unknown
    std::string deviceName;
    std::string firmware;
    std::string serialNo;
    std::string title;  // for the dialog's caption
    Capabilities capabilities;
};

// Names from the product data: the description after the product id and software version.
ReceiverInfo describeProduct(const Bytes& productData, bool usb, std::optional<std::uint32_t> unitId);

// Asks for the product data and the protocol array and checks the capabilities. Shows the
// message of the step that failed and gives nothing.
std::optional<ReceiverInfo> identifyReceiver(Link& link, UserInterface& ui, std::optional<std::uint32_t> unitId);

// Receives until an application packet with the id arrives, passing over everything else.
// Nothing (and the no-answer message) when the receiver falls silent first.
std::optional<Packet> receiveApplicationPacket(Link& link, std::uint16_t id, UserInterface& ui);

}  // namespace velarun::garmin
