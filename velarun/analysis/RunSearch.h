#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "velarun/analysis/RunContext.h"

namespace velarun {

// A run found from one start point. Its start is its end time minus its duration.
struct Candidate {
    double speed = 0.0;
    double length = 0.0;  // metres; seconds for interpolated distance runs
    std::size_t endIndex = 0;
    std::uint32_t durationMs = 0;
};

// Points [first, end) of one segment.
struct SegmentRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

// The candidates of one segment, or of the pair of segments of two devices.
struct CandidateSet {
    std::vector<Candidate> device1;
    std::vector<Candidate> device2;  // empty unless two devices are averaged
    bool twoDevices = false;
    // First device-2 candidate of each end time: the partner of a device-1 run.
    std::unordered_map<std::int64_t, std::size_t> device2ByEndTime;

    void pairDevices(std::span<const TrackPoint> points);
};

// A run already taken, with the leg it lies on (when one run per leg is asked for).
struct TakenRun {
    std::size_t candidate = 0;
    std::int64_t endTimeMs = 0;
    std::uint32_t durationMs = 0;
    bool hasLeg = false;
    std::int64_t legStartMs = 0;
    std::int64_t legEndMs = 0;
};

struct PickedRun {
    std::size_t candidate = 0;
    std::optional<std::size_t> partner;  // device 2's candidate
    double speed = 0.0;                  // with two devices the mean of both
};

enum class CollectOutcome { Collected, OutOfMemoryFirst, OutOfMemoryGrowing };

// How the candidates of a category are found and picked. The reference search measures a run
// from every start point; faster searches must give the same candidates and picks.
class RunSearch {
public:
    virtual ~RunSearch() = default;

    // Candidate runs of the category in one segment, in the order of their start points.
    virtual CollectOutcome collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                             std::vector<Candidate>& candidates) = 0;

    // The fastest candidate (strictly faster than 0) that overlaps none of the taken runs and,
    // with legs, touches none of their legs; the earliest among equal speeds.
    virtual std::optional<PickedRun> PickBestRun(const RunContext& ctx, int category, const CandidateSet& candidates,
                                                 const std::vector<TakenRun>& taken) = 0;
};

// Measures from every start point, as the results have always been defined.
class ReferenceRunSearch : public RunSearch {
public:
    CollectOutcome collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                     std::vector<Candidate>& candidates) override;
    std::optional<PickedRun> PickBestRun(const RunContext& ctx, int category, const CandidateSet& candidates,
                                         const std::vector<TakenRun>& taken) override;
};

}  // namespace velarun
