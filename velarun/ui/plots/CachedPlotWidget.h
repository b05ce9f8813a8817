#pragma once

#include <QImage>
#include <QWidget>

#include "velarun/ui/plots/PlotHub.h"

namespace velarun {

// A plot window: the static picture is kept in an image and rebuilt only when the hub says so
// (or the size changed); every repaint copies it and draws the overlay on top. Handles the keys
// both plots share.
class CachedPlotWidget : public QWidget {
    Q_OBJECT
public:
    CachedPlotWidget(PlotHub& hub, QWidget* parent = nullptr);

    // The cached layer must be rebuilt before the next repaint.
    void invalidate();
    PlotHub& hub() const { return hub_; }
    // The whole plot as it would appear at this size (for saving as a picture).
    void paintWhole(QPainter& painter, const QRect& area);

protected:
    virtual bool hasContent() const = 0;
    virtual const char* emptyText() const = 0;
    virtual void paintBackground(QPainter& painter, const QRect& area) = 0;
    virtual void paintOverlay(QPainter& painter, const QRect& area) = 0;
    // The shared keys: O, K, L, N, B, Ctrl+F. True when the key was one of them.
    bool handleSharedKey(QKeyEvent* event);

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    PlotHub& hub_;
    QImage layer_;
    bool rebuild_ = true;
};

}  // namespace velarun
