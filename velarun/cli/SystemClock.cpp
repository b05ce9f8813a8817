/*
 * wallSeconds gives monotonic steady-clock seconds from an unspecified zero; processSeconds gives
 * processor time from std::clock.
 */
#include "velarun/cli/SystemClock.h"

#include <chrono>
#include <ctime>

namespace velarun::cli {

double SystemClock::wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemClock::processSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace velarun::cli
