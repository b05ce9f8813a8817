/*
 * Builds and caches the data derived from one segment, each part on its first use. The base steps
 * are built once, and the steps of a contribution kind are rebuilt when the kind changes. Position
 * and course trees are made on request. A kind change drops the course steps and the course path
 * but keeps the positions. prepare must run first, because positions use segment_ and courses use
 * steps_.
 */
#include "velarun/analysis/SegmentSeries.h"

#include <cmath>

namespace velarun {

namespace {

bool finite(const EcefPosition& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

bool SegmentSeries::prepare(const RunContext& ctx, ContributionKind kind, const SegmentRange& segment) {
    // Only the first call records the segment and builds the base; later calls keep that segment
    // whatever they pass.
    if (!baseBuilt_) {
        segment_ = segment;
        steps_.buildBase(ctx, segment);
        baseBuilt_ = true;
    }
    if (!stepsBuilt_ || steps_.kind() != kind) {
        stepsBuilt_ = false;
        stepsUsable_ = steps_.buildKind(ctx, kind);
        stepsBuilt_ = true;
        // Course steps depend on the kind's steps, so they and the course path are rebuilt on next
        // use.
        coursesUsable_.reset();
        coursePathBuilt_ = false;
    }
    return stepsUsable_;
}

const PathTree* SegmentSeries::positions(const RunContext& ctx) {
    if (!positionsUsable_) {
        bool usable = true;
        // A single non-finite position makes the tree unusable, which is cached so it is not
        // rebuilt.
        positions_.build(segment_.end - segment_.first, [&](std::size_t j) {
            const EcefPosition p = ecefOf(ctx.points[segment_.first + j]);
            if (!finite(p)) usable = false;
            return p;
        });
        positionsUsable_ = usable;
    }
    return *positionsUsable_ ? &positions_ : nullptr;
}

const CourseSteps* SegmentSeries::courses(const RunContext& ctx) {
    if (!coursesUsable_) coursesUsable_ = courses_.build(ctx, steps_);
    return *coursesUsable_ ? &courses_ : nullptr;
}

const PathTree* SegmentSeries::coursePath() {
    // Without a successful courses() call there is no course to draw, so no path.
    if (!coursesUsable_ || !*coursesUsable_) return nullptr;
    if (!coursePathBuilt_) {
        courses_.drawPath(coursePath_);
        coursePathBuilt_ = true;
    }
    return &coursePath_;
}

}  // namespace velarun
