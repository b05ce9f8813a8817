#pragma once

#include <string>
#include <string_view>

#include "velarun/load/LoadContext.h"

namespace velarun {

// What a SiRF logger says about itself: in the device-text message of ".sbn" logs and in the
// header of ".sbp" files.
struct DeviceText {
    std::string userName;
    std::string serialNo;
    std::string firmware;
    int intervalMs = 0;
};

// The text of a device-text message: "user,serial,seconds,firmware". Without any comma the first
// blank ends the user name and blanks separate the later fields; the interval may be written
// "(seconds)".
DeviceText parseSirfDeviceText(std::string_view text);

// Stores the identity of the unit this file belongs to, the file's sampling interval and its
// track description.
void applyDeviceText(const DeviceText& device, LoadContext& ctx);

}  // namespace velarun
