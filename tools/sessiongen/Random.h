#pragma once

#include <cstdint>

namespace velarun::sessiongen {

// The independent streams drawn from one scenario seed.
enum class RandomPurpose : std::uint64_t { kNoise = 1, kJitter = 2, kSpikeBearings = 3, kSky = 4 };

// Deterministic random numbers: the same seed gives the same session on every platform and
// standard library (std::normal_distribution is not specified bit for bit, so the normal
// variates are drawn here with the polar method).
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t nextBits();
    double uniform();                  // [0, 1)
    double uniform(double low, double high);
    int integer(int low, int high);    // both ends included
    double normal(double sigma);       // mean 0

    // An independent stream for another purpose, so that switching noise on or off in one
    // place does not move the numbers drawn elsewhere.
    static Random stream(std::uint64_t seed, RandomPurpose purpose);

private:
    std::uint64_t state_[4];
    bool hasSpare_ = false;
    double spare_ = 0.0;
};

}  // namespace velarun::sessiongen
