#pragma once

#include <memory>

#include "velarun/devices/garmin/UsbTransport.h"

namespace velarun::garmin {

inline constexpr std::uint16_t kGarminVendorId = 0x091e;

// The first Garmin receiver on the USB bus (vendor 0x091e), opened through libusb with its
// interface claimed; nothing when there is none or it cannot be opened (for a person without
// access to the device: see the udev rule in packaging/udev).
std::unique_ptr<UsbTransport> openGarminUsbDevice();

}  // namespace velarun::garmin
