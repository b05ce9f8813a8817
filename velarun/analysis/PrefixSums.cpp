#include "velarun/analysis/PrefixSums.h"

namespace velarun {

void PrefixSums::resize(std::size_t count) {
    high_.assign(count + 1, 0.0);
    low_.assign(count + 1, 0.0);
    magnitude_.assign(count + 1, 0.0);
}

void PrefixSums::finish(std::size_t count, double magnitude) {
    const double n = static_cast<double>(count) + 4;
    // Each pair addition rounds by a few units of 2^-104 of the running magnitude; each plain
    // addition of magnitudes by one unit of 2^-53.
    pairSlack_ = n * 0x1p-100 * magnitude;
    magnitudeSlack_ = n * 0x1p-51 * magnitude;
}

Bounded PrefixSums::sequentialSum(double first, std::size_t from, std::size_t to) const {
    if (to <= from) return Bounded::exact(first);
    const double tail = (high_[to] - high_[from]) + (low_[to] - low_[from]);
    const double value = first + tail;
    const double magnitude = std::fabs(first) + (magnitude_[to] - magnitude_[from]) + magnitudeSlack_;
    // The sequential sum of m terms lies within (m - 1) units of rounding times the sum of
    // their magnitudes of the exact sum; the estimate within a few units of its own value.
    const double terms = static_cast<double>(to - from) + 1;
    const double error = (terms + 4) * 0x1p-52 * magnitude + 2 * pairSlack_;
    return Bounded::around(value, error);
}

}  // namespace velarun
