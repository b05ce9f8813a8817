#pragma once

#include <array>
#include <cstdint>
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

    bool operator==(const SatelliteSlots&) const = default;
};

// Side table of satellite slots, allocated only for points that carry satellites; consecutive
// points with the same slots may share one entry, so an entry is read-only once another point
// refers to it. Entries are handed out in fixed blocks so that growing never moves them.
class SatelliteStore {
public:
    SatelliteStore() = default;
    ~SatelliteStore();
    SatelliteStore(const SatelliteStore&) = delete;
    SatelliteStore& operator=(const SatelliteStore&) = delete;
    // Moving hands the blocks over, so a whole session can be moved.
    SatelliteStore(SatelliteStore&& other) noexcept;
    SatelliteStore& operator=(SatelliteStore&& other) noexcept;

    // Returns a reference usable in TrackPoint::satelliteRef (never 0); the entry is all zero.
    std::uint32_t allocate();
    SatelliteSlots& at(std::uint32_t ref);
    const SatelliteSlots& at(std::uint32_t ref) const;
    void clear();
    std::size_t size() const { return count_; }

private:
    // Blocks are mapped from the system: their pages are zero and cost nothing until used.
    static constexpr std::size_t kBlockEntries = 65536;
    std::vector<SatelliteSlots*> blocks_;
    std::size_t count_ = 0;
};

}  // namespace velarun
