#pragma once

#include <cmath>
#include <cstddef>

#include "velarun/analysis/Bounded.h"
#include "velarun/analysis/LargeArrays.h"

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
            high_[k + 1] = high;
            low_[k + 1] = low;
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
    // The estimate of that sum, and in `error` how far the sum can lie from it (from < to).
    double estimateWithin(double first, std::size_t from, std::size_t to, double& error) const;
    // The same sum, nearly: within the bound that sequentialSum gives.
    double estimate(double first, std::size_t from, std::size_t to) const {
        return first + ((high_[to] - high_[from]) + (low_[to] - low_[from]));
    }
    // terms(0) + ... + terms(k - 1), nearly to the last bit.
    double total(std::size_t k) const { return high_[k] + low_[k]; }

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

    LargeArray<double> high_;
    LargeArray<double> low_;
    LargeArray<double> magnitude_;  // running sums of |term|, unless no term is negative
    bool nonNegative_ = true;
    double pairSlack_ = 0.0;         // bound on the error of any running pair
    double magnitudeSlack_ = 0.0;    // bound on the error of any difference of magnitudes
};

}  // namespace velarun
