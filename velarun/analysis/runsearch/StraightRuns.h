#pragma once

#include <cstddef>
#include <optional>

#include "velarun/analysis/runsearch/CourseSteps.h"
#include "velarun/analysis/runsearch/MeasureRun.h"
#include "velarun/analysis/runsearch/PathTree.h"
#include "velarun/analysis/runsearch/StepSeries.h"

namespace velarun {

// Where a projected distance run ends, with the straight lengths its speed is made from.
struct StraightEnd {
    std::size_t last = 0;
    Bounded length = Bounded::unknown();     // straight length from the point before the start
    Bounded fromStart = Bounded::unknown();  // straight length from the start point itself
};

// Projected distance runs from every start point of a segment without walking them. A run from
// s measures the straight distance from point s - 1 (positional speeds) or the summed course
// steps (device speeds); it ends at the first point where that distance reaches the window,
// and comes to nothing at the first step that brings it closer. Both are searched in a PathTree
// of the positions (or of the summed steps), which passes over every stretch that surely leads
// away.
class StraightRuns {
public:
    // With positional speeds `path` holds the segment's positions and `courses` is null; with
    // device speeds `path` is the path of the summed `courses`.
    StraightRuns(const RunContext& ctx, int category, const StepSeries& steps, const PathTree& path,
                 const CourseSteps* courses);

    // As MeasureRun from `position`; a run that is found ends at `end`. Nothing (and `position`
    // unchanged) when the bounds of the sums leave the answer open.
    MeasureOutcome measure(std::size_t& position, StraightEnd& end);

private:
    std::optional<std::size_t> windowEnd(std::size_t s, std::size_t stop, const EcefPosition& reference) const;
    bool firstStepCloser(std::size_t s, const EcefPosition& reference) const;
    std::optional<std::size_t> laterStepCloser(std::size_t s, std::size_t last, const EcefPosition& reference) const;
    StraightEnd endAt(std::size_t s, std::size_t last, const EcefPosition& reference) const;

    const StepSeries& steps_;
    const CourseSteps* courses_;
    const double window_;
    const PathTree& tree_;
};

}  // namespace velarun
