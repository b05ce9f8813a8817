#pragma once

#include <cstdint>
#include <optional>

#include "velarun/analysis/runsearch/CourseSteps.h"
#include "velarun/analysis/runsearch/PathTree.h"
#include "velarun/analysis/runsearch/StepSeries.h"

namespace velarun {

// What the fast search keeps of one segment during an analysis pass: the step series of the
// kind of category searched last (the categories come kind after kind), the positions of the
// points in a PathTree, and the steps along the course with their path. Each is built when it
// is first needed and kept while it stays valid, in storage that is reused.
class SegmentSeries {
public:
    // The series for a category of `kind`; false when they do not allow the fast measures.
    bool prepare(const RunContext& ctx, ContributionKind kind, const SegmentRange& segment);

    const StepSeries& steps() const { return steps_; }
    // The step series when they are built for `kind`, else null.
    const StepSeries* stepsOf(ContributionKind kind) const {
        return stepsBuilt_ && steps_.kind() == kind ? &steps_ : nullptr;
    }
    // The points' earth-centred positions; null when one is not a finite number.
    const PathTree* positions() const;
    // The steps of the current kind along their courses, and the path they draw; null when a
    // step is not a finite number.
    const CourseSteps* courses(const RunContext& ctx);
    // Where the alpha runs of each start leave the circle of `radius` around the start's
    // reference (0 where not known yet): the same for every alpha category.
    LargeArray<std::uint32_t>& alphaLeaves(double radius);
    const PathTree* coursePath();

private:
    SegmentRange segment_;
    bool baseBuilt_ = false;
    bool stepsBuilt_ = false;
    bool stepsUsable_ = false;
    StepSeries steps_;
    bool positionsUsable_ = false;
    PathTree positions_;
    std::optional<bool> coursesUsable_;
    CourseSteps courses_;
    bool coursePathBuilt_ = false;
    double alphaRadius_ = -1.0;
    LargeArray<std::uint32_t> alphaLeaves_;
    PathTree coursePath_;
};

}  // namespace velarun
