#include "velarun/load/PointEditing.h"

#include <algorithm>

namespace velarun {

void DeleteMarkedPoints(Session& session) {
    std::vector<int> marked = session.markedPoints;
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    const auto count = static_cast<int>(session.pointCount());
    marked.erase(std::remove_if(marked.begin(), marked.end(), [count](int i) { return i < 0 || i >= count; }),
                 marked.end());

    // From the last to the first, so the cumulative counts of earlier segments stay valid.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        int cumulative = 0;
        for (auto& segment : session.segments) {
            cumulative += segment.pointCount;
            if (cumulative > *it) {
                --segment.pointCount;
                break;
            }
        }
    }

    // One compaction pass instead of moving the tail once per deleted point.
    PointArray& points = session.points;
    std::size_t write = 0;
    std::size_t next = 0;
    for (std::size_t read = 0; read < points.size(); ++read) {
        if (next < marked.size() && static_cast<std::size_t>(marked[next]) == read) {
            ++next;
            continue;
        }
        if (write != read) points[write] = points[read];
        ++write;
    }
    for (std::size_t i = write; i < points.size(); ++i) points[i] = TrackPoint{};
    points.setSize(write);
    session.markedPoints.clear();
}

}  // namespace velarun
