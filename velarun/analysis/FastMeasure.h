#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "velarun/analysis/Bounded.h"
#include "velarun/analysis/MeasureRun.h"
#include "velarun/analysis/PrefixSums.h"
#include "velarun/analysis/RunSearch.h"
#include "velarun/analysis/StepSeries.h"

namespace velarun {

// Measures the run of one category from every start point of one segment, with the results
// MeasureRun gives, in time that does not grow with the window. Where a walk ends follows from
// running sums (and, for alpha runs, from a tree of positions); ends move forward with the start
// point. Sums that the definition adds term by term are only estimated, with a bound: wherever
// a bound leaves a decision open the run is walked by MeasureRun itself, and the speed of a run
// is kept as an estimate with its bound until the run may be picked (see Candidate).
class FastMeasure {
public:
    FastMeasure(const RunContext& ctx, int category, const SegmentRange& segment);
    ~FastMeasure();
    FastMeasure(const FastMeasure&) = delete;
    FastMeasure& operator=(const FastMeasure&) = delete;

    // As MeasureRun: measures from `position` and leaves there the point where the walk stopped.
    MeasureResult operator()(std::size_t& position, Candidate& run);

private:
    struct Walk;
    class AlphaSearch;

    MeasureResult measureExactly(std::size_t& position, Candidate& run) const;
    std::optional<MeasureResult> measureAlongSums(std::size_t& position, Candidate& run);
    std::optional<std::size_t> timeWindowEnd(std::size_t s, std::int64_t firstMs, std::size_t stop);
    std::optional<std::size_t> distanceWindowEnd(std::size_t s, double firstTerm, std::size_t stop);
    std::optional<Candidate> finish(const Walk& walk) const;
    Bounded straightLength(const Walk& walk) const;
    Bounded simpsonSpeed(const Walk& walk) const;
    Bounded splineSpeed(const Walk& walk) const;
    bool windowFilled(std::int64_t durationMs) const;
    void buildModeSeries();

    const RunContext& ctx_;
    const int category_;
    const SegmentRange segment_;
    const RunOptions options_;
    const double window_;
    const int mode_;
    const bool alpha_;
    const bool trackPositions_;
    const bool trackDisplacement_;
    bool usable_ = false;

    StepSeries steps_;
    // Simpson sums with weight 4 on the odd or on the even points (from the segment's first).
    PrefixSums simpsonOdd_;
    PrefixSums simpsonEven_;
    // Spline: the point speeds and, per block of points, a bound on the spline's right-hand side.
    PrefixSums pointSpeeds_;
    std::vector<double> curvatureBlocks_;
    // Projected device speeds: the east and north steps along the course.
    PrefixSums eastSteps_;
    PrefixSums northSteps_;
    std::vector<double> east_;
    std::vector<double> north_;

    // Where the window of the previous start ended (ends move forward with the start).
    std::size_t windowEnd_ = 0;
};

}  // namespace velarun
