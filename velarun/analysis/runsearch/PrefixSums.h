#pragma once

#include <cmath>
#include <cstddef>

#include "velarun/analysis/runsearch/Bounded.h"
#include "velarun/analysis/runsearch/LargeArrays.h"

namespace velarun {

// Running sums of a series, kept to about twice double precision, so that the sum of any stretch
// of the series is known within a few units of rounding of that stretch alone. They stand in for
// sums that are defined as additions one term after the other: such a sum rounds at every term,
// so a running sum never gives it to the last bit, but Bounded says how close it is.
class PrefixSums {
public:
    // Sums of terms(0) ... terms(count - 1).
    template <typename Term>
    void assign(std::size_t count, Term&& terms) {
        // A series without negative terms is its own magnitude.
        nonNegative_ = true;
        for (std::size_t k = 0; k < count && nonNegative_; ++k) nonNegative_ = terms(k) >= 0.0;
        resize(count);
        double high = 0.0;
        double low = 0.0;
        double magnitude = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = terms(k);
            add(high, low, t);
            magnitude += std::fabs(t);
            pairs_[k + 1] = {high, low};
            if (!nonNegative_) magnitude_[k + 1] = magnitude;
        }
        finish(count, magnitude);
    }

    // The sum first + terms(from) + ... + terms(to - 1), added in that order.
    Bounded sequentialSum(double first, std::size_t from, std::size_t to) const {
        if (to <= from) return Bounded::exact(first);
        double error = 0.0;
        const double value = estimateWithin(first, from, to, error);
        return Bounded::around(value, error);
    }
    // The estimate of that sum, and in `error` how far the sum can lie from it (from < to);
    // inline, as the searches ask it for every start point.
    double estimateWithin(double first, std::size_t from, std::size_t to, double& error) const;
    // The same sum, nearly: within the bound that sequentialSum gives.
    double estimate(double first, std::size_t from, std::size_t to) const {
        return first + tail(from, to);
    }
    // terms(0) + ... + terms(k - 1), nearly to the last bit.
    double total(std::size_t k) const { return pairs_[k].high + pairs_[k].low; }

private:
    void resize(std::size_t count);
    void finish(std::size_t count, double magnitude);

    // Adds t to the pair high + low without losing what high cannot hold.
    static void add(double& high, double& low, double t) {
        const double sum = high + t;
        const double back = sum - high;
        low += (high - (sum - back)) + (t - back);
        high = sum + low;
        low -= high - sum;
    }

    // The running sum as high + low; the two halves side by side, so that a sum over a window
    // reads two places of memory, not four.
    struct Pair {
        double high;
        double low;
    };

    double tail(std::size_t from, std::size_t to) const {
        const Pair& a = pairs_[from];
        const Pair& b = pairs_[to];
        return (b.high - a.high) + (b.low - a.low);
    }

    LargeArray<Pair> pairs_;
    LargeArray<double> magnitude_;  // running sums of |term|, unless no term is negative
    bool nonNegative_ = true;
    double pairSlack_ = 0.0;         // bound on the error of any running pair
    double magnitudeSlack_ = 0.0;    // bound on the error of any difference of magnitudes
};

inline double PrefixSums::estimateWithin(double first, std::size_t from, std::size_t to, double& error) const {
    const double rest = tail(from, to);
    const double value = first + rest;
    // Without negative terms the tail is its own magnitude, up to the rounding of the pairs.
    const double tailMagnitude = nonNegative_ ? std::fabs(rest) * (1 + 0x1p-50) + 2 * pairSlack_
                                              : (magnitude_[to] - magnitude_[from]) + magnitudeSlack_;
    const double magnitude = std::fabs(first) + tailMagnitude;
    // The sequential sum of m terms lies within (m - 1) units of rounding times the sum of
    // their magnitudes of the exact sum; the estimate within a few units of its own value.
    const double terms = static_cast<double>(to - from) + 1;
    error = (terms + 4) * 0x1p-52 * magnitude + 2 * pairSlack_;
    return value;
}

}  // namespace velarun
