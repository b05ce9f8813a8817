/*
 * Finds the times where a run's leg begins and ends by walking outward from the run's end point,
 * back and ahead within the segment. A point breaks the leg when it is below the break speed or
 * closer to the end than the farthest point seen so far on that side. Points with status 0 are
 * passed over and never break it.
 */
#include "velarun/analysis/runsearch/Legs.h"

#include "velarun/analysis/AnalysisConstants.h"

namespace velarun {

namespace {

double squaredDistance(const EcefPosition& a, const TrackPoint& b) {
    const double dx = a.x - b.ecefX;
    const double dy = a.y - b.ecefY;
    const double dz = a.z - b.ecefZ;
    return dx * dx + dy * dy + dz * dz;
}

// Walks from the run's end in one direction until the leg breaks; the index of the break.
// Points the speed pass did not use are passed over.
template <typename Step>
std::optional<std::size_t> findBreak(const RunContext& ctx, const EcefPosition& end, std::size_t from,
                                     std::size_t count, Step step) {
    double farthest = 0.0;
    std::size_t k = from;
    for (std::size_t n = 0; n < count; ++n, k = step(k)) {
        const TrackPoint& point = ctx.points[k];
        if (point.status == 0) continue;
        const double d2 = squaredDistance(end, point);
        // Distances are compared squared, so no root is taken; a shrinking distance means the
        // rider has turned back toward the end.
        if (point.speed < analysis_constants::kLegBreakSpeed || d2 < farthest) return k;
        farthest = d2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Leg> FindBreaks(const RunContext& ctx, const SegmentRange& segment, std::size_t endIndex) {
    // An end outside the segment, or a segment past the points, yields nothing instead of reading
    // out of range.
    if (endIndex < segment.first || endIndex >= segment.end || segment.end > ctx.points.size()) return std::nullopt;
    const EcefPosition end = ecefOf(ctx.points[endIndex]);
    Leg leg;
    if (endIndex > segment.first) {
        const auto back =
            findBreak(ctx, end, endIndex - 1, endIndex - segment.first, [](std::size_t k) { return k - 1; });
        // With no break behind, startMs stays 0.
        if (back) leg.startMs = ctx.points[*back].timeMs;
    }
    const auto ahead =
        findBreak(ctx, end, endIndex + 1, segment.end - endIndex - 1, [](std::size_t k) { return k + 1; });
    // With no break ahead, the leg runs to the segment's last point.
    leg.endMs = ctx.points[ahead ? *ahead : segment.end - 1].timeMs;
    return leg;
}

}  // namespace velarun
