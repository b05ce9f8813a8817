/*
 * Answers index questions about the segments by walking them in order and summing point counts;
 * nothing is cached, so each call costs one pass.
 */
#include "velarun/model/Session.h"

namespace velarun {

std::size_t Session::segmentStart(std::size_t segment) const {
    std::size_t start = 0;
    // A segment number past the end yields the total point count.
    for (std::size_t k = 0; k < segment && k < segments.size(); ++k)
        start += static_cast<std::size_t>(segments[k].pointCount);
    return start;
}

int Session::sourceFileOfPoint(std::size_t pointIndex) const {
    std::size_t end = 0;
    for (const auto& segment : segments) {
        end += static_cast<std::size_t>(segment.pointCount);
        if (pointIndex < end) return segment.sourceFile;
    }
    return -1;
}

int Session::fileOfSegment(std::size_t segment) const {
    if (segment >= segments.size()) return -1;
    // A negative trackInfo turns into a huge unsigned index here and fails the bound, giving -1.
    const auto info = static_cast<std::size_t>(segments[segment].trackInfo);
    return info < trackInfos.size() ? trackInfos[info].fileIndex : -1;
}

bool Session::insideTimeLimits(std::int64_t timeMs) const {
    if (startLimit == 0 || stopLimit == 0) return true;
    // Limits are seconds and both ends count: startLimit 100 and stopLimit 200 accept 100000 to
    // 200000 ms.
    return startLimit * 1000 <= timeMs && timeMs <= stopLimit * 1000;
}

void ReleaseSession(Session& session) {
    // The path list survives: it is what a reload reads again.
    session.fileCount = 0;
    session.trackInfos.clear();
    session.segments.clear();
    session.selectedFiles.clear();
    session.selectedSegments.clear();
    session.points.release();
    session.satellites.clear();
    session.markedPoints.clear();
    session.sampleIntervalMs.clear();
    session.fileFlags.clear();
    session.fileFormats.clear();
}

}  // namespace velarun
