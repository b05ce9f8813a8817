#pragma once

#include "velarun/ui/plots/CachedPlotWidget.h"
#include "velarun/ui/plots/PlotPoints.h"

namespace velarun {

// The speed-over-time plot window: pans and zooms the time axis, picks the highlighted point by
// a click and sets the time limits by two Shift-clicks.
class SpeedPlotWidget : public CachedPlotWidget {
    Q_OBJECT
public:
    explicit SpeedPlotWidget(PlotHub& hub, QWidget* parent = nullptr);

    // Each end of the time range moves inwards (or outwards) by this part of the span, within 15
    // minutes before the first and after the last analysed point.
    void zoomTime(double part, bool zoomIn);

protected:
    bool hasContent() const override;
    const char* emptyText() const override;
    void paintBackground(QPainter& painter, const QRect& area) override;
    void paintOverlay(QPainter& painter, const QRect& area) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int64_t timeAt(int x) const;
    void clicked(std::int64_t timeMs);
    void limitClicked(std::int64_t timeMs);
    QString cursorText(std::int64_t timeMs) const;

    bool dragged_ = false;
    int lastDragX_ = -1;
};

// The point of the selected segments whose time is nearest (the first of equal ones); -1 when
// there is none.
int nearestPointInTime(const Session& session, std::int64_t timeMs);

// The time window after zooming [t0, t1] by `part` of its span at each end, kept within 15
// minutes of the analysed span.
TimeRange zoomedTimeWindow(TimeRange range, const AnalysisExtent& extent, double part, bool zoomIn);

}  // namespace velarun
