#pragma once

#include <array>
#include <cstdint>

namespace velarun::sessiongen {

struct SkySatellite {
    int prn = 0;
    int elevationDeg = 0;
    int azimuthDeg = 0;
    int snrDb = 0;
};

// The satellites a session's receiver sees: twelve fixed satellites, strongest first, so that
// "n used" are the first n of the list. Drawn from the scenario's seed.
struct Sky {
    static constexpr int kMaxSatellites = 12;
    std::array<SkySatellite, kMaxSatellites> satellites;

    static Sky fromSeed(std::uint64_t seed);
};

}  // namespace velarun::sessiongen
