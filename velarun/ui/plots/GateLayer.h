#pragma once

#include <functional>

#include <QObject>
#include <QPoint>

#include "velarun/ui/plots/PlotHub.h"
#include "velarun/ui/plots/TrackPlotLayer.h"

class QWidget;

namespace velarun {

// The gates on the track plot: drawn over the track, placed with Shift and a click, moved with
// Shift and a drag of a point, widened with Ctrl and the wheel. Edits change the gate set-up at
// once; the gate analysis runs (through `edited`) when the mouse button or the key is released.
class GateLayer : public QObject, public TrackPlotLayer {
    Q_OBJECT
public:
    GateLayer(PlotHub& hub, QWidget& plot, std::function<void()> edited);

    void paint(QPainter& painter, const TrackPlotFrame& frame) override;
    bool mouseMoved(QMouseEvent& event, const TrackPlotFrame& frame) override;
    bool mousePressed(QMouseEvent& event, const TrackPlotFrame& frame) override;
    bool mouseReleased(QMouseEvent& event, const TrackPlotFrame& frame) override;
    bool wheelTurned(QWheelEvent& event, const TrackPlotFrame& frame) override;
    bool keyReleased(QKeyEvent& event, const TrackPlotFrame& frame) override;

    // The gate point under the mouse (-1 for none).
    int grabbedPoint() const { return grabbed_; }

private:
    void grabAt(QPoint at, const TrackPlotFrame& frame);
    void editAt(QPoint at, const TrackPlotFrame& frame);
    bool mayAddPoint() const;
    void finishEdit();

    PlotHub& hub_;
    QWidget& plot_;
    std::function<void()> edited_;
    int grabbed_ = -1;
    QPoint lastShift_{-1, -1};
    bool editing_ = false;       // a Shift click or drag is in progress
    bool gatesChanged_ = false;  // the gate analysis has not seen the last edit yet
};

}  // namespace velarun
