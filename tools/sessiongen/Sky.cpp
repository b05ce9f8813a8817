/*
 * Builds a session's sky from its seed: a partial shuffle of PRNs 1 to 32 picks twelve distinct
 * ones, each with a random elevation and azimuth.
 */
#include "sessiongen/Sky.h"

#include "sessiongen/Random.h"

namespace velarun::sessiongen {

namespace {
constexpr int kPrnCount = 32;
}  // namespace

Sky Sky::fromSeed(std::uint64_t seed) {
    Random random = Random::stream(seed, RandomPurpose::kSky);
    std::array<int, kPrnCount> prns{};
    for (int i = 0; i < kPrnCount; ++i) prns[i] = i + 1;
    Sky sky;
    for (int i = 0; i < kMaxSatellites; ++i) {
        const int pick = random.integer(i, kPrnCount - 1);
        std::swap(prns[i], prns[pick]);
        SkySatellite& satellite = sky.satellites[i];
        satellite.prn = prns[i];
        satellite.elevationDeg = random.integer(8, 85);
        satellite.azimuthDeg = random.integer(0, 359);
        // SNR falls 2 dB per slot, from 48 for the first to 26 for the twelfth, keeping the list
        // strongest first.
        satellite.snrDb = 48 - 2 * i;
    }
    return sky;
}

}  // namespace velarun::sessiongen
