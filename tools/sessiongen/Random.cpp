/*
 * Deterministic random numbers from the xoshiro256** generator. Its four state words are seeded by
 * successive SplitMix64 outputs of the seed. stream() mixes the scenario seed with a purpose
 * value, so each purpose gets its own sequence. uniform() takes the top 53 bits, and normal() uses
 * the polar method, keeping the second variate of each pair for the next call.
 */
#include "sessiongen/Random.h"

#include <cmath>

namespace velarun::sessiongen {
namespace {

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random(std::uint64_t seed) {
    for (auto& word : state_) {
        word = splitMix(seed);
    }
}

Random Random::stream(std::uint64_t seed, RandomPurpose purpose) {
    std::uint64_t mixed = seed;
    // Each purpose enumerator multiplies a fixed odd constant differently, so the same scenario
    // seed gives a different starting seed for each purpose.
    return Random(splitMix(mixed) ^ (static_cast<std::uint64_t>(purpose) * 0xD6E8FEB86659FD93ULL));
}

// xoshiro256**
std::uint64_t Random::nextBits() {
    const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// The top 53 bits are scaled by 2^-53, giving a value in [0, 1) that uses a double's full
// mantissa.
double Random::uniform() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }

double Random::uniform(double low, double high) { return low + (high - low) * uniform(); }

int Random::integer(int low, int high) {
    // The span is computed in 64 bits, so even integer(INT_MIN, INT_MAX) does not overflow. For
    // integer(1, 6), span is 6 and the result is 1 plus a remainder from 0 to 5.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(nextBits() % span));
}

double Random::normal(double sigma) {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_ * sigma;
    }
    double u, v, s;
    do {
        u = uniform(-1.0, 1.0);
        v = uniform(-1.0, 1.0);
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    const double factor = std::sqrt(-2.0 * std::log(s) / s);
    // The spare is stored unscaled, so the next call scales it by its own sigma.
    spare_ = v * factor;
    hasSpare_ = true;
    return u * factor * sigma;
}

}  // namespace velarun::sessiongen
