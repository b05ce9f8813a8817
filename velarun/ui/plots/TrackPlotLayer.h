#pragma once

#include <QRect>

#include "velarun/model/Session.h"
#include "velarun/ui/plots/TrackProjection.h"

class QPainter;
class QMouseEvent;
class QWheelEvent;
class QKeyEvent;

namespace velarun {

// What a layer drawn over the track plot sees.
struct TrackPlotFrame {
    const Session& session;
    const TrackProjection& projection;
    QRect area;  // the plot, in the painter's coordinates from (0, 0)
};

// Something drawn over the track after the waypoints, on every repaint (the gates and their
// corridor). A layer may also take the plot's mouse input first: returning true from a handler
// keeps the plot from panning or zooming with that event.
class TrackPlotLayer {
public:
    virtual ~TrackPlotLayer() = default;
    virtual void paint(QPainter& painter, const TrackPlotFrame& frame) = 0;
    virtual bool mouseMoved(QMouseEvent&, const TrackPlotFrame&) { return false; }
    virtual bool mousePressed(QMouseEvent&, const TrackPlotFrame&) { return false; }
    virtual bool mouseReleased(QMouseEvent&, const TrackPlotFrame&) { return false; }
    virtual bool wheelTurned(QWheelEvent&, const TrackPlotFrame&) { return false; }
    // Any key released (a gate edit finishes when the modifier key is let go).
    virtual bool keyReleased(QKeyEvent&, const TrackPlotFrame&) { return false; }
};

}  // namespace velarun
