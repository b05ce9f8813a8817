/*
 * Decides which points may start a run and what each point adds to one, from the point's status
 * bits, gate mark, speed and time, under the filter and gate settings of the context.
 * StepContribution reads a point into PointFacts with factsOf and then judges those facts with
 * contributionOf, so a caller holding the facts can judge them for several categories without
 * reading the point again.
 */
#include "velarun/analysis/Categories.h"
#include "velarun/analysis/runsearch/RunContext.h"

namespace velarun {

RunOptions RunOptions::forCategory(const AnalysisSettings& settings, int category) {
    // Categories for which takesRunOptions is false get all three switches off.
    if (!takesRunOptions(category)) return {};
    return {settings.projectedSpeeds, settings.interpolate, settings.oneRunPerLeg};
}

bool CanStartRun(const RunContext& ctx, std::int64_t s) {
    // With device speeds only the start point is checked; otherwise the point before it is checked
    // too, so s must be at least 1.
    const bool positional = !ctx.deviceSpeeds();
    if (s < 0 || (positional && s - 1 < 0) || static_cast<std::size_t>(s) >= ctx.points.size()) return false;
    const TrackPoint& start = ctx.points[static_cast<std::size_t>(s)];
    if (start.status == 0) return false;
    // With positional speeds the start point's speed comes from the step before it.
    const TrackPoint* previous = positional ? &ctx.points[static_cast<std::size_t>(s - 1)] : nullptr;
    if (previous != nullptr && previous->status == 0) return false;
    if (ctx.settings.constrainToGates && (start.mark != 1 || (previous != nullptr && previous->mark != 1)))
        return false;
    if (ctx.settings.filtersOn && !ctx.fitSession) {
        // The negated comparison also rejects a NaN speed. Example: with filters on, status 3
        // fails here because 3 & 3 is 3, not 1.
        if ((start.status & 3) != 1 || !(start.speed >= ctx.minSpeedKmh)) return false;
        if (previous != nullptr &&
            ((previous->status & 3) != (start.status & 3) || !(previous->speed >= ctx.minSpeedKmh)))
            return false;
    }
    return true;
}

PointFacts factsOf(const RunContext& ctx, std::size_t k) {
    const TrackPoint& point = ctx.points[k];
    return {point.speed, point.stepDistance, point.status, point.mark, k == 0 || ctx.points[k - 1].timeMs < point.timeMs};
}

Contribution StepContribution(const RunContext& ctx, std::size_t k, int category) {
    return contributionOf(ctx, factsOf(ctx, k), category);
}

Contribution contributionOf(const RunContext& ctx, const PointFacts& point, int category) {
    // A time that does not pass the previous point's always ends the run.
    if (!point.timeGoesOn) return {};
    const bool filtersOn = ctx.settings.filtersOn;
    const bool alpha = isAlphaCategory(category);
    // Long runs go on over filtered points, the short ones end there.
    Contribution answer{!filtersOn || isLongCategory(category), 0.0, 0.0};
    // An unused point adds nothing, and it keeps the run going only where ok was set true just
    // above.
    if (point.status == 0) return answer;
    if (ctx.settings.constrainToGates && point.mark == 0) return {};
    if (!filtersOn || point.speed >= ctx.minSpeedKmh || alpha) {
        answer.speed = point.speed;
        answer.distance = point.stepDistance;
        answer.pointValues = true;
    }
    // Alpha runs accept filtered points, but not irregular ones.
    if (point.status == 1 || (alpha && (point.status & 5) == 1)) {
        // Example: for alpha, status 3 is accepted since 3 & 5 is 1, while status 5 is not.
        answer.ok = true;
        return answer;
    }
    // Otherwise ok stays as first set, and with filters on a point with status bit 1 or 2 set adds
    // no values, even for alpha, where they were kept above.
    if (filtersOn && (point.status & 6) != 0) {
        answer.speed = answer.distance = 0.0;
        answer.pointValues = false;
    }
    return answer;
}

}  // namespace velarun
