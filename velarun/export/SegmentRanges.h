#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "velarun/model/Session.h"

namespace velarun {

// Where each segment's points lie in the point array: the segments follow each other, so
// their counts give the ranges. Ranges are clipped to the array, so wrong counts cannot lead
// a writer outside it.
class SegmentRanges {
public:
    struct Range {
        std::size_t first = 0;
        std::size_t end = 0;
    };

    SegmentRanges(std::span<const int> counts, std::size_t pointCount) {
        std::size_t start = 0;
        for (int count : counts) {
            const std::size_t first = std::min(start, pointCount);
            start += static_cast<std::size_t>(std::max(count, 0));
            ranges_.push_back({first, std::min(start, pointCount)});
        }
    }

    bool has(int segment) const { return segment >= 0 && static_cast<std::size_t>(segment) < ranges_.size(); }
    // Empty when `segment` is no segment.
    Range of(int segment) const { return has(segment) ? ranges_[static_cast<std::size_t>(segment)] : Range{}; }

private:
    std::vector<Range> ranges_;
};

inline std::vector<int> segmentPointCounts(const Session& session) {
    std::vector<int> counts;
    for (const TrackSegment& segment : session.segments) counts.push_back(segment.pointCount);
    return counts;
}

}  // namespace velarun
