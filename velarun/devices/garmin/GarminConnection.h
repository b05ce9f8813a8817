#pragma once

#include <functional>
#include <memory>
#include <string>

#include "velarun/devices/garmin/GarminReceiver.h"
#include "velarun/devices/garmin/LinkTiming.h"
#include "velarun/devices/garmin/UsbTransport.h"
#include "velarun/platform/UserInterface.h"

namespace velarun::garmin {

// Where the receiver is: a serial device, or (without one) the USB bus.
struct GarminPort {
    std::string devicePath;  // empty for USB
    std::function<std::unique_ptr<UsbTransport>()> openUsb;  // the first USB receiver; libusb when not set
    LinkTiming timing;

    bool usb() const { return devicePath.empty(); }
};

// Opens the link, identifies the receiver, checks what it speaks and runs `work` with both;
// the link is closed afterwards. False, with the message of the step that failed, when the
// receiver could not be reached; else what `work` gave.
bool withGarminReceiver(const GarminPort& port, UserInterface& ui,
                        const std::function<bool(Link&, const ReceiverInfo&)>& work);

}  // namespace velarun::garmin
