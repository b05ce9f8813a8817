/*
 * Scales the link's waits by a factor in (0, 1]. Pauses shrink in proportion to the factor.
 * Time-outs shrink only down to 100 ms, or down to their full length if that is shorter.
 */
#include "orvosync/Timing.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace orvosync {

namespace {
constexpr long long kShortestScaledTimeoutUs = 100000;
}

Timing::Timing(double scale) : scale_(scale > 0.0 && scale <= 1.0 ? scale : 1.0) {}

std::chrono::microseconds Timing::Pause(int milliseconds) const {
    return std::chrono::microseconds(static_cast<long long>(milliseconds * 1000.0 * scale_));
}

std::chrono::microseconds Timing::Timeout(int milliseconds) const {
    const long long full = milliseconds * 1000LL;
    const long long scaled = Pause(milliseconds).count();
    // Example: scale 0.01 on 6000 ms gives 60 ms, which is raised to 100 ms. A 50 ms time-out
    // stays at 50 ms.
    return std::chrono::microseconds(std::max(scaled, std::min(full, kShortestScaledTimeoutUs)));
}

void Timing::Sleep(int milliseconds) const {
    if (milliseconds > 0) std::this_thread::sleep_for(Pause(milliseconds));
}

double ParseTimeScale(const char* text) {
    if (text == nullptr || *text == '\0') return 1.0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The test !(value > 0.0) also turns NaN away, along with zero and negative values.
    if (end == text || *end != '\0' || !(value > 0.0) || value > 1.0) return 1.0;
    return value;
}

}  // namespace orvosync
