/*
 * Computes plot colours as 0x00BBGGRR values built by bgr: speed or altitude ramps for each line
 * style, ramp indices from values, a fixed five-entry palette and the background and line colour
 * cycles.
 */
#include "velarun/ui/plots/PlotColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velarun {

namespace {

int channel(int v) { return std::clamp(v, 0, 255); }

template <std::size_t N>
BgrColour nextInCycle(const std::array<BgrColour, N>& cycle, BgrColour current) {
    const auto it = std::find(cycle.begin(), cycle.end(), current);
    // A colour missing from the cycle, or the last one, wraps to the first.
    if (it == cycle.end() || it + 1 == cycle.end()) return cycle.front();
    return *(it + 1);
}

}  // namespace

BgrColour rampColour(int lineStyle, int a) {
    a = std::clamp(a, 0, kRampTop);
    // Negative styles are brought into 0 to 11 first, then styles 2k and 2k+1 share a ramp and
    // differ only in width. Example: style -1 becomes 11 and takes the default case.
    switch (((lineStyle % kLineStyleCount) + kLineStyleCount) % kLineStyleCount / 2) {
        // Example: a of 100 gives red 255 (300 clamped), green 45 and blue 0.
        case 0: return bgr(channel(3 * a), channel(3 * a - 255), channel(3 * a - 510));
        case 1: return bgr(channel(2 * a), channel(2 * a - 256), channel(255 - 2 * a));
        case 2: {
            const int green = a < 64 ? 3 * a + 64 : (a <= 192 ? 255 : 4 * (255 - a));
            return bgr(channel(3 * a - 384), channel(green), channel(255 - 2 * a));
        }
        case 3: return bgr(0, a, 0);
        case 4: return bgr(255 - a, 255, 255 - a);
        default: return bgr(255, 255 - a, 255 - a);
    }
}

int rampIndex(double value, double maximum) {
    if (!(value > 0.0) || !(maximum > 0.0)) return 0;
    // Rounds to the nearest index, and values at or above the maximum give 255. Example: 5 against
    // 10 gives 128.
    const double index = value / maximum * kRampTop + 0.5;
    return index >= kRampTop ? kRampTop : static_cast<int>(index);
}

BgrColour paletteColour(int index) {
    static constexpr std::array<BgrColour, 5> kPalette{0x00A000, 0x0000FF, 0xFF0000, 0x0080FF, 0xFFFF00};
    // Negative indices wrap: -1 gives entry 4.
    return kPalette[static_cast<std::size_t>(((index % 5) + 5) % 5)];
}

BgrColour nextBackgroundColour(BgrColour current) {
    static constexpr std::array<BgrColour, 6> kCycle{0xDCDCDC, 0xFAFAFA, 0xFFDCDC, 0xFF6464, 0xFF0000, 0};
    return nextInCycle(kCycle, current);
}

BgrColour nextLineColour(BgrColour current) {
    static constexpr std::array<BgrColour, 5> kCycle{0, 0xC8C8C8, 0xFAFAFA, 0xC86464, 0xFF0000};
    return nextInCycle(kCycle, current);
}

}  // namespace velarun
