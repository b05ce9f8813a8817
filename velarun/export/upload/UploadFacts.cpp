/*
 * Answers questions about the loaded session that the upload decides on: the files' speed sources
 * and intervals, and which points of the selected segments the last analysis used. Each
 * per-segment query goes through segmentRange, which clips a segment to the point array, so an
 * unknown segment index is skipped instead of read.
 */
#include "velarun/export/upload/UploadFacts.h"

#include <algorithm>

#include "velarun/model/AutomaticLimits.h"

namespace velarun {

namespace {

// Segments shorter than this are ignored for the session start and for the analysed range.
constexpr int kMinimumSegmentPoints = 3;

// Points of a selected segment, clipped to the array; nothing for an unknown segment.
std::optional<PointRange> segmentRange(const Session& session, int segment) {
    if (segment < 0 || static_cast<std::size_t>(segment) >= session.segments.size()) return std::nullopt;
    const auto index = static_cast<std::size_t>(segment);
    // Both ends are clamped to the array. Example: segment start 100, 5 points, 90 points in all:
    // first 90, end 90, an empty range.
    const std::size_t first = std::min(session.segmentStart(index), session.pointCount());
    // A negative point count counts as 0.
    const auto count = static_cast<std::size_t>(std::max(session.segments[index].pointCount, 0));
    return PointRange{first, std::min(first + count, session.pointCount())};
}

}  // namespace

bool twoDeviceMode(const Session& session) {
    return session.averageTwoUnits && session.analysis.useDopplerSpeeds && session.fileCount == 2 &&
           session.selectedSegments.size() == 2;
}

bool anyFileHasDeviceSpeed(const Session& session) {
    // Only files that have both a count and a flags entry are checked.
    const auto files = std::min(static_cast<std::size_t>(std::max(session.fileCount, 0)), session.fileFlags.size());
    for (std::size_t f = 0; f < files; ++f)
        if (session.fileFlags[f].hasDeviceSpeed) return true;
    return false;
}

std::int32_t firstFileIntervalMs(const Session& session) {
    return usableInterval(session.sampleIntervalMs.empty() ? 0 : session.sampleIntervalMs[0]);
}

bool anyPointUsed(const Session& session) {
    const auto points = session.points.all();
    for (int segment : session.selectedSegments) {
        const auto range = segmentRange(session, segment);
        if (!range) continue;
        for (std::size_t i = range->first; i < range->end; ++i)
            if (points[i].status != 0) return true;
    }
    return false;
}

std::int64_t sessionStartTimeMs(const Session& session) {
    const auto points = session.points.all();
    for (int segment : session.selectedSegments) {
        const auto range = segmentRange(session, segment);
        if (!range || range->end - range->first < kMinimumSegmentPoints) continue;
        // Starts after each segment's first point and returns the first used point, searching
        // segments in selection order.
        for (std::size_t i = range->first + 1; i < range->end; ++i)
            if (points[i].status != 0) return points[i].timeMs;
    }
    return 0;
}

std::optional<PointRange> analysedRange(const Session& session) {
    std::optional<PointRange> last;
    for (int segment : session.selectedSegments) {
        const auto range = segmentRange(session, segment);
        // Later qualifying segments overwrite earlier ones, so the last one of at least 3 points
        // wins. With segments of 10 and then 2 points, the 10-point one is kept.
        if (range && range->end - range->first >= kMinimumSegmentPoints) last = PointRange{range->first + 1, range->end};
    }
    return last;
}

}  // namespace velarun
