#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "velarun/analysis/runsearch/RunContext.h"

namespace velarun {

struct MeasuredRun {
    double speed = 0.0;   // km/h
    double length = 0.0;  // metres, or seconds for interpolated distance runs
    std::size_t endIndex = 0;
    std::uint32_t durationMs = 0;
};

enum class MeasureResult : int {
    NoRun = 0,       // the caller goes on after the returned position
    NoAlphaEnd = 1,  // an alpha attempt that never came back within the radius
    Found = 2,
    FoundAtSegmentEnd = 3  // only the 24-hour category: the data ended before the window filled
};

// What a fast measure of a run gives: a MeasureResult, or open when its bounds leave the run
// undecided and it must be walked. Used like std::optional<MeasureResult>, but kept in one plain
// number: it is returned for every start point, and an optional built in memory piece by piece
// and read back whole stalls the processor each time.
class MeasureOutcome {
public:
    MeasureOutcome(MeasureResult result) : value_(static_cast<int>(result)) {}
    MeasureOutcome(std::nullopt_t) {}

    explicit operator bool() const { return value_ >= 0; }
    MeasureResult operator*() const { return static_cast<MeasureResult>(value_); }

private:
    int value_ = -1;  // open
};

// Grows one run of the category from point `start` until its window is filled. On return
// `start` holds the point where the walk stopped. `segmentEnd` is one past the segment's last
// point.
MeasureResult MeasureRun(const RunContext& ctx, std::size_t& start, int category, std::size_t segmentEnd,
                         const RunOptions& options, MeasuredRun& run);

}  // namespace velarun
