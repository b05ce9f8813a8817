#pragma once

#include <span>

#include "libs/binary/SbpHeaderWriting.h"
#include "velarun/readers/binary/DeviceText.h"

namespace velarun {

// The device text of an SBP header; the header is written with encodeSbpHeader.
DeviceText parseSbpHeader(std::span<const std::uint8_t, kSbpHeaderSize> header);

}  // namespace velarun
