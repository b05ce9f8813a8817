#pragma once

#include <cstdint>
#include <optional>

#include "velarun/analysis/runsearch/RunContext.h"
#include "velarun/analysis/runsearch/RunSearch.h"

namespace velarun {

// Times (ms) of the points where the leg of a run begins and ends.
struct Leg {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
};

// The leg around the run that ends at `endIndex`: it reaches back and forward to the first
// point where the rider is slower than 5 knots or heads back toward the run's end. Nothing
// when the end lies outside the segment.
std::optional<Leg> FindBreaks(const RunContext& ctx, const SegmentRange& segment, std::size_t endIndex);

}  // namespace velarun
