/*
 * Reads the two process clocks; wallSeconds has an arbitrary epoch, so only differences between
 * its readings mean anything.
 */
#include "velarun/system/SystemClock.h"

#include <chrono>
#include <ctime>

namespace velarun {

double SystemClock::wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SystemClock::processSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace velarun
