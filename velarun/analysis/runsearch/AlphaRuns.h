#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "velarun/analysis/runsearch/MeasureRun.h"
#include "velarun/analysis/runsearch/PathTree.h"
#include "velarun/analysis/runsearch/ReachPointer.h"
#include "velarun/analysis/runsearch/RunSearch.h"
#include "velarun/analysis/runsearch/StepSeries.h"

namespace velarun {

// Alpha runs from every start point of a segment without walking them. A run from s leaves the
// circle of the alpha radius around point s - 1 at the first point outside it (J), and ends at
// the first point from J on where its length exceeds the window (E); the candidates are the
// points between J and E that lie back inside the circle once the length exceeds half the
// window. The circle's points are found in a PathTree, the lengths from running sums.
class AlphaRuns {
public:
    // `positions`: the segment's points, as `steps` holds them; `leaves`: where the runs of each
    // start leave the alpha circle, as far as known (kept for the other alpha categories).
    AlphaRuns(const RunContext& ctx, int category, const StepSeries& steps, const PathTree& positions,
              LargeArray<std::uint32_t>& leaves);

    // As MeasureRun from `position`; nothing (and `position` unchanged) when the bounds of the
    // sums leave the answer open.
    MeasureOutcome measure(std::size_t& position, Candidate& run);

private:
    struct Best {
        Bounded speed = Bounded::unknown();
        Bounded length = Bounded::unknown();
        std::size_t end = 0;
        std::int64_t durationMs = 0;
    };

    std::size_t firstOutside(std::size_t s, std::size_t stop, const EcefPosition& reference);
    struct Return {
        std::size_t end;
        std::int64_t durationMs;
        double speed;  // estimated
    };

    // The fastest return in [from, to); nothing when the bounds leave it open.
    std::optional<std::optional<Best>> fastestReturn(std::size_t s, std::size_t from, std::size_t to,
                                                     const EcefPosition& reference);

    const RunContext& ctx_;
    const StepSeries& steps_;
    const double window_;
    const double radius_;
    const PathTree& tree_;
    LargeArray<std::uint32_t>& leaves_;
    ReachPointer beyondWindow_;
    ReachPointer beyondHalfWindow_;
    std::size_t pathBeyondRadius_ = 0;  // first point a radius of path after the previous start's reference
    std::vector<Return> returns_;  // of one start
    std::vector<std::pair<std::size_t, std::size_t>> stretches_;  // work list of one start
};

}  // namespace velarun
