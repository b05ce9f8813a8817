#pragma once

#include <cstddef>
#include <cstdint>

#include "velarun/analysis/RunContext.h"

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

// Grows one run of the category from point `start` until its window is filled. On return
// `start` holds the point where the walk stopped. `segmentEnd` is one past the segment's last
// point.
MeasureResult MeasureRun(const RunContext& ctx, std::size_t& start, int category, std::size_t segmentEnd,
                         const RunOptions& options, MeasuredRun& run);

}  // namespace velarun
