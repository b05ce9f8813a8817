#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/ui/plots/PlotInputs.h"

namespace velarun {

struct TimeRange {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    bool contains(std::int64_t t) const { return t >= startMs && t <= endMs; }
};

// Point index range [first, end) of a selected segment, clipped to the point array.
struct PlotSegment {
    int segment = 0;
    std::size_t first = 0;
    std::size_t end = 0;
};
std::vector<PlotSegment> selectedRanges(const Session& session);

// The track plot's time range: the time limits when both are set, else the analysed span.
TimeRange trackTimeRange(const Session& session);

// The highlighted point (the first marked one), -1 when none is marked or it lies past the end.
int highlightedPoint(const Session& session);

// Whether the track and the speed plot draw a point: the runs of the current category with
// "Ovl.", otherwise the time range, the status and, with "Vic.", the highlighted point's
// neighbourhood.
class DrawnPoints {
public:
    DrawnPoints(const PlotInputs& in, TimeRange range);
    bool operator()(const TrackPoint& point) const;

private:
    bool overlay_;
    TimeRange range_;
    bool vicinity_ = false;
    TimeRange near_;
    std::vector<std::pair<std::int64_t, std::int64_t>> runs_;
};

// The rows of the current category that "Ovl." lays over each other (at most `maxRows`).
std::vector<int> overlaidRuns(const PlotInputs& in);

// Marks the points of a best run (row of a category), as picking its row in the best-speed list
// does; an empty row (or -1) marks nothing.
void markRun(Session& session, int category, int row);

// The highest altitude from the third point of each selected segment on, within the range.
double highestAltitude(const Session& session, TimeRange range);

// The highest speed of an accepted point (analysed, not filtered out) from the third point of
// each selected segment on, within the range.
double highestAcceptedSpeed(const Session& session, TimeRange range);

// Top of the colour ramp and of the speed plot's value axis: the fastest speed (rank 1 of the
// maximum; with several files, which have no such row, the fastest accepted point), or the
// highest altitude.
double rampMaximum(const PlotInputs& in, TimeRange range);

}  // namespace velarun
