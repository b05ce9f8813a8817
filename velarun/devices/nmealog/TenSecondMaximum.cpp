/*
 * Tracks the highest average speed over any stretch of about ten seconds in a stream of timed
 * samples. Each add stores the sample in a 200-slot ring, then weights each speed by its interval
 * and sums from the window start until the window holds ten seconds. restart empties the ring and
 * keeps the maximum; reset also zeroes it.
 */
#include "velarun/devices/nmealog/TenSecondMaximum.h"

#include <algorithm>

namespace velarun {

namespace {

// The window counts as full once its summed intervals reach this many seconds.
constexpr double kWindowSeconds = 9.998;

}  // namespace

bool TenSecondMaximum::add(double speedKmh, double timeOfDay) {
    // The first sample of a run has no interval and so no weight.
    if (write_ == 0 && windowStart_ == 0) previousTime_ = timeOfDay;
    speeds_[write_] = speedKmh;
    // The interval is stored with the sample that ends it, so each speed is weighted by the time
    // leading up to it.
    intervals_[write_] = timeOfDay - previousTime_;
    previousTime_ = timeOfDay;
    write_ = (write_ + 1) % kSamples;

    double seconds = 0.0;
    double distance = 0.0;
    for (std::size_t i = windowStart_; i != write_; i = (i + 1) % kSamples) {
        seconds += intervals_[i];
        distance += intervals_[i] * speeds_[i];
        // At 1 Hz the first sample weighs 0 and ten more weigh 1 s each, so the window fills on
        // the eleventh sample.
        if (seconds >= kWindowSeconds) {
            maximum_ = std::max(maximum_, distance / seconds);
            // Moving the start by one sample lets the next add test the window that begins one
            // sample later.
            windowStart_ = (windowStart_ + 1) % kSamples;
            return true;
        }
    }
    return false;
}

void TenSecondMaximum::restart() {
    speeds_.fill(0.0);
    intervals_.fill(0.0);
    write_ = 0;
    windowStart_ = 0;
    previousTime_ = 0.0;
}

void TenSecondMaximum::reset() {
    restart();
    maximum_ = 0.0;
}

}  // namespace velarun
