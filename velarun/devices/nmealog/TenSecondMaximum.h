#pragma once
// The highest speed averaged over 10 seconds of a live stream: each sample's speed weighted by
// the time since the sample before, over a window that starts one sample later each time it
// has gathered 10 seconds.

#include <array>
#include <cstddef>

namespace velarun {

class TenSecondMaximum {
public:
    static constexpr std::size_t kSamples = 200;

    // A valid sample: speed (km/h) at a time of day in seconds. Returns true when the maximum
    // was evaluated (and maybe raised).
    bool add(double speedKmh, double timeOfDay);
    // Starts the window afresh (an invalid fix); the maximum stays.
    void restart();
    // Starts afresh and forgets the maximum.
    void reset();
    double maximum() const { return maximum_; }

private:
    std::array<double, kSamples> speeds_{};
    std::array<double, kSamples> intervals_{};
    std::size_t write_ = 0;
    std::size_t windowStart_ = 0;
    double previousTime_ = 0.0;
    double maximum_ = 0.0;
};

}  // namespace velarun
