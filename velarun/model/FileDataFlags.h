#pragma once

#include <cstdint>

namespace velarun {

// What the committed points of one file carried.
struct FileDataFlags {
    std::uint32_t ggaMask = 0;
    std::uint32_t gsaMask = 0;
    std::uint32_t gsvMask = 0;
    bool hasHdop = false;
    bool hasSpeedAccuracy = false;
    bool hasDeviceSpeed = false;
    bool hasFixStatus = false;
};

}  // namespace velarun
