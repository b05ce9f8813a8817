#include "velarun/analysis/runsearch/PrefixSums.h"

namespace velarun {

void PrefixSums::resize(std::size_t count) {
    pairs_.resize(count + 1);
    pairs_[0] = {0.0, 0.0};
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

}  // namespace velarun
