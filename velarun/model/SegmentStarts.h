#pragma once

#include <cstddef>
#include <vector>

#include "velarun/model/Session.h"

namespace velarun {

// The index of every segment's first point, in segment order: one pass for code that visits
// many segments (Session::segmentStart adds up the segments before the one asked for).
inline std::vector<std::size_t> segmentStarts(const Session& session) {
    std::vector<std::size_t> starts;
    starts.reserve(session.segments.size());
    std::size_t start = 0;
    for (const TrackSegment& segment : session.segments) {
        starts.push_back(start);
        start += static_cast<std::size_t>(segment.pointCount);
    }
    return starts;
}

}  // namespace velarun
