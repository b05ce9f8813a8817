#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "velarun/analysis/runsearch/LargeArrays.h"
#include "velarun/analysis/runsearch/RunContext.h"

namespace velarun {

// A run found from one start point. Its start is its end time minus its duration.
struct Candidate {
    double speed = 0.0;
    double length = 0.0;  // metres; seconds for interpolated distance runs
    // Point indices in 32 bits (no session holds more points): a long session's lists are long.
    std::uint32_t endIndex = 0;
    std::uint32_t durationMs = 0;
    // 0: speed and length are the measured values. Otherwise the speed is an estimate that lies
    // at most this far from the measured speed, and the length is an estimate as well; the end
    // and the duration are always exact.
    float speedError = 0.0f;
    // The point the run was measured from.
    std::uint32_t start = 0;
    std::int64_t endTimeMs = 0;  // of the end point

    bool measured() const { return speedError == 0.0; }
};

// The candidates of one segment, in the order of their start points.
using CandidateList = LargeArray<Candidate>;

// Points [first, end) of one segment.
struct SegmentRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

struct PickIndex;

// The candidates of one segment, or of the pair of segments of two devices.
struct CandidateSet {
    CandidateList device1;
    CandidateList device2;  // empty unless two devices are averaged
    SegmentRange segment1;           // where the candidates were measured
    SegmentRange segment2;
    bool twoDevices = false;
    // First device-2 candidate of each end time: the partner of a device-1 run.
    std::unordered_map<std::int64_t, std::size_t> device2ByEndTime;
    // What a search keeps to pick from these candidates faster (built on its first pick).
    std::shared_ptr<PickIndex> pickIndex;

    void pairDevices();
    // Empties the set for the next category or segment; the lists keep their storage.
    void startOver(bool bothDevices);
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

    // An analysis pass begins: the points and settings of the context stay as they are until
    // the next call. A search may keep what it learnt of a segment until then.
    virtual void startPass() {}

    // Candidate runs of the category in one segment, in the order of their start points.
    virtual CollectOutcome collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                             CandidateList& candidates) = 0;

    // The fastest candidate (strictly faster than 0) that overlaps none of the taken runs and,
    // with legs, touches none of their legs; the earliest among equal speeds. The picked
    // candidate (and its partner) hold their measured values on return; a search may measure
    // other candidates of the set as well.
    virtual std::optional<PickedRun> PickBestRun(const RunContext& ctx, int category, CandidateSet& candidates,
                                                 const std::vector<TakenRun>& taken) = 0;
};

// Measures from every start point, as the results have always been defined.
class ReferenceRunSearch : public RunSearch {
public:
    CollectOutcome collectCandidates(const RunContext& ctx, int category, const SegmentRange& segment,
                                     CandidateList& candidates) override;
    std::optional<PickedRun> PickBestRun(const RunContext& ctx, int category, CandidateSet& candidates,
                                         const std::vector<TakenRun>& taken) override;
};

}  // namespace velarun
