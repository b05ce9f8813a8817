/*
 * Decides which track points the plots read. It works out the point ranges of the selected
 * segments, the time range from the limits or the results, the highlighted point, the overlaid
 * best-run rows, a point filter for drawing, and the maxima behind the colour ramp. All of it only
 * reads the session except markRun, which rewrites the marked points.
 */
#include "velarun/ui/plots/PlotPoints.h"

#include <algorithm>
#include <optional>

#include "velarun/analysis/Categories.h"
#include "velarun/model/SegmentStarts.h"

namespace velarun {

namespace {
constexpr std::int64_t kOverlayMarginMs = 20'000;
constexpr std::int64_t kVicinityMs = 60'000;
}  // namespace

std::vector<PlotSegment> selectedRanges(const Session& session) {
    std::vector<PlotSegment> ranges;
    const std::size_t count = session.pointCount();
    const std::vector<std::size_t> starts = segmentStarts(session);
    for (int s : session.selectedSegments) {
        if (s < 0 || static_cast<std::size_t>(s) >= session.segments.size()) continue;
        // Both ends are capped at the point count, and a negative segment count counts as 0, so a
        // range never runs past the points.
        const std::size_t first = std::min(starts[static_cast<std::size_t>(s)], count);
        const std::size_t n = static_cast<std::size_t>(std::max(0, session.segments[static_cast<std::size_t>(s)].pointCount));
        ranges.push_back({s, first, std::min(first + n, count)});
    }
    return ranges;
}

TimeRange trackTimeRange(const Session& session) {
    // The limits are in seconds, and both must be non-zero; otherwise the time range is the extent
    // of the results.
    if (session.startLimit != 0 && session.stopLimit != 0)
        return {session.startLimit * 1000, session.stopLimit * 1000};
    return {session.results.extent.firstTimeMs, session.results.extent.lastTimeMs};
}

int highlightedPoint(const Session& session) {
    if (session.markedPoints.empty()) return -1;
    const int h = session.markedPoints.front();
    // A first marked index outside the points counts as no highlight.
    return (h >= 0 && static_cast<std::size_t>(h) < session.pointCount()) ? h : -1;
}

std::vector<int> overlaidRuns(const PlotInputs& in) {
    std::vector<int> rows;
    const int category = in.session.analysis.currentCategory;
    if (category < 0 || category >= kCategoryCount) return rows;
    // maxRows is clamped to 0 through kBestRunRows, and empty rows are skipped, so the row numbers
    // returned can have gaps.
    const int n = std::clamp(in.app.maxRows, 0, kBestRunRows);
    for (int r = 0; r < n; ++r)
        if (!in.session.results.bestRuns.at(category, r).empty()) rows.push_back(r);
    return rows;
}

DrawnPoints::DrawnPoints(const PlotInputs& in, TimeRange range)
    : overlay_(in.plots.display.overlayRuns), range_(range) {
    const Session& session = in.session;
    if (overlay_) {
        for (int r : overlaidRuns(in)) {
            const BestRun& run = session.results.bestRuns.at(session.analysis.currentCategory, r);
            // Each window runs from the run's start to its end, widened by 20 s on each side.
            // Example: end 100 000 and duration 10 000 give 70 000 to 120 000.
            runs_.push_back({run.endTimeMs - run.durationMs - kOverlayMarginMs, run.endTimeMs + kOverlayMarginMs});
        }
        // In overlay mode the time range, the status and the vicinity play no part.
        return;
    }
    const int h = highlightedPoint(session);
    if (in.plots.display.vicinityOnly && h >= 0) {
        vicinity_ = true;
        const std::int64_t at = session.points[static_cast<std::size_t>(h)].timeMs;
        const int last = session.markedPoints.back();
        // The vicinity runs from 60 s before the highlight to 60 s after the last marked point,
        // when that point is later. Example: highlight at 500 000 and last point at 530 000 give
        // 440 000 to 590 000.
        const std::int64_t run = (last >= 0 && static_cast<std::size_t>(last) < session.pointCount())
                                     ? std::max<std::int64_t>(0, session.points[static_cast<std::size_t>(last)].timeMs - at)
                                     : 0;
        near_ = {at - kVicinityMs, at + kVicinityMs + run};
    }
}

bool DrawnPoints::operator()(const TrackPoint& point) const {
    if (overlay_) {
        for (const auto& [from, to] : runs_)
            if (point.timeMs >= from && point.timeMs <= to) return true;
        return false;
    }
    // Points with status 0 are never drawn outside overlay mode.
    if (point.status == 0 || !range_.contains(point.timeMs)) return false;
    return !vicinity_ || near_.contains(point.timeMs);
}

void markRun(Session& session, int category, int row) {
    session.markedPoints.clear();
    // The list is cleared first, so an invalid category, row or run leaves nothing marked.
    if (category < 0 || category >= kCategoryCount || row < 0 || row >= kBestRunRows) return;
    const BestRun& run = session.results.bestRuns.at(category, row);
    if (run.empty() || run.endIndex < 0 || static_cast<std::size_t>(run.endIndex) >= session.pointCount()) return;
    const std::int64_t start = run.endTimeMs - run.durationMs;
    int first = run.endIndex;
    while (first > 0 && session.points[static_cast<std::size_t>(first - 1)].timeMs >= start) --first;
    for (int i = first; i <= run.endIndex; ++i) session.markedPoints.push_back(i);
}

namespace {

// Visits the points the plots draw from: from the third point of each selected segment on,
// within the range.
template <typename Visit>
void forEachPlottedPoint(const Session& session, TimeRange range, Visit visit) {
    for (const PlotSegment& r : selectedRanges(session))
        for (std::size_t i = r.first + 2; i < r.end; ++i)
            if (range.contains(session.points[i].timeMs)) visit(session.points[i]);
}

}  // namespace

double highestAltitude(const Session& session, TimeRange range) {
    // An optional is used so that a negative altitude can still be the highest; with no points the
    // result is 0.
    std::optional<double> highest;
    forEachPlottedPoint(session, range, [&](const TrackPoint& p) {
        if (!highest || p.altitude > *highest) highest = p.altitude;
    });
    return highest.value_or(0.0);
}

double highestAcceptedSpeed(const Session& session, TimeRange range) {
    double highest = 0.0;
    forEachPlottedPoint(session, range, [&](const TrackPoint& p) {
        // Only points whose low two status bits are 01 count, and the result is 0 when none do.
        if ((p.status & 3) == 1) highest = std::max(highest, p.speed);
    });
    return highest;
}

double rampMaximum(const PlotInputs& in, TimeRange range) {
    // Altitude mode takes the highest altitude. Speed mode takes the top run of the maximum
    // category when there is one.
    if (!in.plots.display.showSpeed) return highestAltitude(in.session, range);
    const BestRun& fastest = in.session.results.bestRuns.at(kCategoryMaximum, 0);
    // Several files: only the ranked category is searched, the maximum has no row of its own.
    return fastest.empty() ? highestAcceptedSpeed(in.session, range) : fastest.speed;
}

}  // namespace velarun
