#pragma once

#include <cmath>
#include <limits>

namespace velarun {

// A number computed from estimates, with a bound on how far from it lies the number that the
// defining computation gives (the same formula evaluated in double precision in its own order,
// on the exact inputs). An error of 0 means the two are the same double: both evaluated the same
// operations on the same doubles. An infinite error means nothing is known. Every operation
// widens the bound by its own rounding and by that of the defining computation.
class Bounded {
public:
    static Bounded exact(double value) { return Bounded(value, 0.0); }
    // `error` bounds the distance of the defining computation's number from `value`.
    static Bounded around(double value, double error) { return Bounded(value, error).checked(); }
    static Bounded unknown() { return Bounded(0.0, kInfinity); }

    double value() const { return value_; }
    double error() const { return error_; }
    bool isExact() const { return error_ == 0.0; }
    bool isKnown() const { return error_ < kInfinity; }
    // Smallest and largest double the defining computation can give (rounding is monotone, so
    // the rounded ends still enclose every double of the interval).
    double low() const { return value_ - error_; }
    double high() const { return value_ + error_; }

    friend Bounded operator+(Bounded a, Bounded b) {
        if (a.isExact() && b.isExact()) return exact(a.value_ + b.value_);
        return a.widened(a.value_ + b.value_, a.error_ + b.error_, b);
    }
    friend Bounded operator-(Bounded a, Bounded b) {
        if (a.isExact() && b.isExact()) return exact(a.value_ - b.value_);
        return a.widened(a.value_ - b.value_, a.error_ + b.error_, b);
    }
    friend Bounded operator*(Bounded a, Bounded b) {
        if (a.isExact() && b.isExact()) return exact(a.value_ * b.value_);
        const double spread =
            std::fabs(a.value_) * b.error_ + std::fabs(b.value_) * a.error_ + a.error_ * b.error_;
        return a.widened(a.value_ * b.value_, spread, b);
    }
    friend Bounded operator/(Bounded a, Bounded b) {
        if (a.isExact() && b.isExact()) return exact(a.value_ / b.value_);
        const double divisor = std::fabs(b.value_);
        // The divisor must keep its sign over its whole interval.
        if (!(divisor > b.error_)) return unknown();
        const double spread =
            (std::fabs(a.value_) * b.error_ + divisor * a.error_) / (divisor * (divisor - b.error_));
        return a.widened(a.value_ / b.value_, spread, b);
    }
    // Square root of a number the defining computation knows to be at least 0 (a sum of squares).
    friend Bounded sqrtOfNonNegative(Bounded a) {
        if (a.isExact()) return exact(std::sqrt(a.value_));
        if (!a.isKnown() || !(a.value_ >= 0.0)) return unknown();
        const double root = std::sqrt(a.value_);
        double spread = std::sqrt(a.error_);
        if (root > 0.0) spread = std::fmin(spread, a.error_ / root);
        return Bounded(root, 0.0).widened(root, spread, exact(0.0));
    }

private:
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Four units of rounding: one for this evaluation, one for the defining one, and room.
    static constexpr double kRounding = 0x1p-51;
    // Absolute rounding below the normal range.
    static constexpr double kTiny = 0x1p-1000;

    Bounded(double value, double error) : value_(value), error_(error) {}

    Bounded checked() const {
        if (!std::isfinite(value_) || !(error_ >= 0.0) || !(error_ < kInfinity)) return unknown();
        return *this;
    }

    Bounded widened(double result, double spread, const Bounded& other) const {
        if (!isKnown() || !other.isKnown()) return unknown();
        const double error = spread + kRounding * (std::fabs(result) + spread) + kTiny;
        return Bounded(result, error).checked();
    }

    double value_;
    double error_;
};

// The answer to a comparison of the defining numbers: known, or not decidable from the bounds.
enum class Decided { No, Yes, Unknown };

inline Decided decided(bool value) { return value ? Decided::Yes : Decided::No; }

// a < b
inline Decided isLess(const Bounded& a, const Bounded& b) {
    if (a.isExact() && b.isExact()) return decided(a.value() < b.value());
    if (!a.isKnown() || !b.isKnown()) return Decided::Unknown;
    if (a.high() < b.low()) return Decided::Yes;
    if (a.low() >= b.high()) return Decided::No;
    return Decided::Unknown;
}

// a <= b
inline Decided isLessOrEqual(const Bounded& a, const Bounded& b) {
    if (a.isExact() && b.isExact()) return decided(a.value() <= b.value());
    if (!a.isKnown() || !b.isKnown()) return Decided::Unknown;
    if (a.high() <= b.low()) return Decided::Yes;
    if (a.low() > b.high()) return Decided::No;
    return Decided::Unknown;
}

}  // namespace velarun
