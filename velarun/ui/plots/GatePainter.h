#pragma once

#include <vector>

#include <QPoint>

#include "velarun/model/Session.h"
#include "velarun/ui/plots/TrackPlotLayer.h"

class QPainter;

namespace velarun {

// The outline of the corridor the track plot draws around a start and finish pair (a rectangle,
// or in angle mode the start line with its two sectors), in pixels; empty when none is drawn
// (no pair, an entry gate, or buoys).
std::vector<QPoint> gateCorridorOutline(const Session& session, const TrackProjection& projection);

// The gate points, the lines of entry gate, several gates and buoy course, and the corridor.
void paintGates(QPainter& painter, const TrackPlotFrame& frame);

}  // namespace velarun
