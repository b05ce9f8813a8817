#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velarun {

inline constexpr int kSatelliteSlots = 32;

// The satellite slot arrays of one point: PRNs used in the fix and, per satellite in view,
// PRN, signal-to-noise, elevation and azimuth. Values are kept as 16-bit numbers, which holds
// every PRN, dB-Hz and degree value a receiver reports.
struct SatelliteSlots {
    std::array<std::int16_t, kSatelliteSlots> usedPrn;
    std::array<std::int16_t, kSatelliteSlots> viewPrn;
    std::array<std::int16_t, kSatelliteSlots> viewSnr;
    std::array<std::int16_t, kSatelliteSlots> viewElevation;
    std::array<std::int16_t, kSatelliteSlots> viewAzimuth;
};

// Side table of satellite slots, allocated only for points that carry satellites. Entries are
// handed out in fixed blocks so that growing never moves or copies existing entries.
class SatelliteStore {
public:
    // Returns a reference usable in TrackPoint::satelliteRef (never 0); the entry is all zero.
    std::uint32_t allocate();
    SatelliteSlots& at(std::uint32_t ref);
    const SatelliteSlots& at(std::uint32_t ref) const;
    void clear();
    std::size_t size() const { return count_; }

private:
    static constexpr std::size_t kBlockEntries = 2048;
    std::vector<std::unique_ptr<SatelliteSlots[]>> blocks_;
    std::size_t count_ = 0;
};

}  // namespace velarun
