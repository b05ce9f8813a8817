#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "velarun/analysis/runsearch/AlphaRuns.h"
#include "velarun/analysis/runsearch/Bounded.h"
#include "velarun/analysis/runsearch/LargeArrays.h"
#include "velarun/analysis/runsearch/MeasureRun.h"
#include "velarun/analysis/runsearch/PrefixSums.h"
#include "velarun/analysis/runsearch/ReachPointer.h"
#include "velarun/analysis/runsearch/RunSearch.h"
#include "velarun/analysis/runsearch/SegmentSeries.h"
#include "velarun/analysis/runsearch/StraightRuns.h"

namespace velarun {

// Whether runs of the category are plain: rectangular, along the path, not interpolated; their
// speed is length * 3.6 / seconds.
bool isPlainCategory(const AnalysisSettings& settings, int category);

// The run from `estimate.start` to its known end, measured exactly as the walk measures a plain
// run (the same sum in the same order), from the series instead of the point records.
Candidate measurePlainRun(const StepSeries& steps, int category, const Candidate& estimate);

// Measures the run of one category from every start point of one segment, with the results
// MeasureRun gives, in time that does not grow with the window. Where a walk ends follows from
// running sums and, for alpha and projected distance runs, from a tree of positions; ends move
// forward with the start point. Sums that the definition adds term by term are only estimated,
// with a bound: wherever a bound leaves a decision open the run is walked by MeasureRun itself,
// and the speed of a run is kept as an estimate with its bound until the run may be picked
// (see Candidate). One object serves category after category and keeps its storage.
class FastMeasure {
public:
    // Measures of `category` in `segment`, whose series are prepared for the category's kind.
    void prepare(const RunContext& ctx, int category, const SegmentRange& segment, SegmentSeries& series,
                 bool seriesUsable);

    // As MeasureRun: measures from `position` and leaves there the point where the walk stopped.
    MeasureResult operator()(std::size_t& position, Candidate& run);

private:
    // A run as MeasureRun walks it, from `start` to `last`.
    struct Walk {
        std::size_t start = 0;
        std::size_t last = 0;
        std::int64_t firstMs = 0;  // the start point's share of the duration
        double firstTerm = 0.0;    // and of the length
        Bounded length = Bounded::unknown();       // at `last`, before the end's share is taken off
        std::optional<Bounded> straightFromStart;  // projected distance runs
    };

    bool prepareModeSums();
    Walk startingAt(std::size_t s) const;
    MeasureOutcome measureAlongSums(std::size_t& position, Candidate& run);
    MeasureOutcome measureStraight(std::size_t& position, Candidate& run);
    std::size_t timeWindowEnd(std::size_t s, std::int64_t firstMs, std::size_t stop);
    // The run of the walk, written to `run`; false (and `run` as it was) when the bounds leave it
    // open.
    bool finish(const Walk& walk, Candidate& run) const;
    bool finishPlain(const Walk& walk, Candidate& run) const;
    Bounded straightLength(const Walk& walk) const;
    Bounded simpsonSpeed(const Walk& walk) const;
    Bounded splineSpeed(const Walk& walk) const;
    bool windowFilled(std::int64_t durationMs) const;

    const RunContext* ctx_ = nullptr;
    int category_ = 0;
    SegmentRange segment_;
    RunOptions options_;
    double window_ = 0.0;
    int mode_ = 0;
    bool alpha_ = false;
    bool projectedDistance_ = false;
    bool trackPositions_ = false;
    bool trackDisplacement_ = false;
    bool plain_ = false;  // rectangular, straight along the path, not interpolated
    bool usable_ = false;

    const StepSeries* steps_ = nullptr;
    const PathTree* positions_ = nullptr;
    const CourseSteps* courses_ = nullptr;
    // Simpson sums with weight 4 on the odd or on the even points (from the segment's first).
    PrefixSums simpsonOdd_;
    PrefixSums simpsonEven_;
    // Spline: the point speeds and, per block of points, a bound on the spline's right-hand side.
    PrefixSums pointSpeeds_;
    LargeArray<double> curvatureBlocks_;
    std::optional<AlphaRuns> alphaRuns_;
    std::optional<StraightRuns> straightRuns_;

    std::optional<ReachPointer> windowReach_;
    std::size_t timeEnd_ = 0;  // where the time window of the previous start ended
};

}  // namespace velarun
