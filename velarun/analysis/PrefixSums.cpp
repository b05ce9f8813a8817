#include "velarun/analysis/PrefixSums.h"

namespace velarun {

void PrefixSums::resize(std::size_t count) {
    high_.resize(count + 1);
    low_.resize(count + 1);
    high_[0] = low_[0] = 0.0;
    if (nonNegative_) return;
    magnitude_.resize(count + 1);
    magnitude_[0] = 0.0;
}

void PrefixSums::finish(std::size_t count, double magnitude) {
    const double n = static_cast<double>(count) + 4;
    // Each pair addition rounds by a few units of 2^-104 of the running magnitude; each plain
    // addition of magnitudes by one unit of 2^-53.
    pairSlack_ = n * 0x1p-100 * magnitude;
    magnitudeSlack_ = n * 0x1p-51 * magnitude;
}

double PrefixSums::estimateWithin(double first, std::size_t from, std::size_t to, double& error) const {
    const double tail = (high_[to] - high_[from]) + (low_[to] - low_[from]);
    const double value = first + tail;
    // Without negative terms the tail is its own magnitude, up to the rounding of the pairs.
    const double tailMagnitude = nonNegative_ ? std::fabs(tail) * (1 + 0x1p-50) + 2 * pairSlack_
                                              : (magnitude_[to] - magnitude_[from]) + magnitudeSlack_;
    const double magnitude = std::fabs(first) + tailMagnitude;
    // The sequential sum of m terms lies within (m - 1) units of rounding times the sum of
    // their magnitudes of the exact sum; the estimate within a few units of its own value.
    const double terms = static_cast<double>(to - from) + 1;
    error = (terms + 4) * 0x1p-52 * magnitude + 2 * pairSlack_;
    return value;
}

}  // namespace velarun
