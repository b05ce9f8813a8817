/*
 * Builds the parts of SegmentSeries lazily and caches them: the base step series and position tree
 * on the first prepare, the per-kind steps whenever the kind changes, and the course steps and
 * their path on request. Rebuilding the steps for a new kind drops the courses and the path, which
 * are derived from the steps.
 */
#include "velarun/analysis/runsearch/SegmentSeries.h"

#include <algorithm>
#include <cmath>

namespace velarun {

namespace {

bool finite(const EcefPosition& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

bool SegmentSeries::prepare(const RunContext& ctx, ContributionKind kind, const SegmentRange& segment) {
    if (!baseBuilt_) {
        segment_ = segment;
        LargeArray<EcefPosition> positions;
        steps_.buildBase(ctx, segment, positions);
        // Positions are usable only when every coordinate is finite; an empty segment counts as
        // usable.
        positionsUsable_ = std::all_of(positions.begin(), positions.end(), finite);
        positions_.build(std::move(positions));
        baseBuilt_ = true;
    }
    if (!stepsBuilt_ || steps_.kind() != kind) {
        stepsBuilt_ = false;
        stepsUsable_ = steps_.buildKind(kind);
        stepsBuilt_ = true;
        // Courses and their path depend on the steps, so they are marked unbuilt and are rebuilt
        // on the next request.
        coursesUsable_.reset();
        coursePathBuilt_ = false;
    }
    return stepsUsable_;
}

const PathTree* SegmentSeries::positions() const { return baseBuilt_ && positionsUsable_ ? &positions_ : nullptr; }

LargeArray<std::uint32_t>& SegmentSeries::alphaLeaves(double radius) {
    // The negated equality also resets on a NaN radius. The initial radius of -1 makes the first
    // call fill the array with zeros.
    if (!(radius == alphaRadius_) || alphaLeaves_.size() != segment_.end - segment_.first) {
        alphaLeaves_.assign(segment_.end - segment_.first, 0);
        alphaRadius_ = radius;
    }
    return alphaLeaves_;
}

const CourseSteps* SegmentSeries::courses(const RunContext& ctx) {
    if (!coursesUsable_) coursesUsable_ = courses_.build(ctx, steps_);
    return *coursesUsable_ ? &courses_ : nullptr;
}

const PathTree* SegmentSeries::coursePath() {
    // The path is drawn only after courses has been called and found the steps usable.
    if (!coursesUsable_ || !*coursesUsable_) return nullptr;
    if (!coursePathBuilt_) {
        courses_.drawPath(coursePath_);
        coursePathBuilt_ = true;
    }
    return &coursePath_;
}

}  // namespace velarun
