#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velarun {

inline constexpr int kMaxRecentImages = 50;

// Settings of the program that outlive a document, with their defaults.
struct AppSettings {
    int comPort = 1;
    int lineStyle = 3;
    int minAnalysisSpeedKnots = 5;
    int minReadSpeedKnots = 3;
    int minSats = 5;
    int maxHdop = 5;
    int maxAccelTenths = 40;
    int maxRows = 10;
    std::uint32_t backgroundColour = 0xDCDCDC;  // 0x00BBGGRR
    std::uint32_t lineColour = 0xC86464;
    std::vector<std::string> recentImages;  // most recent first, at most kMaxRecentImages
};

}  // namespace velarun
