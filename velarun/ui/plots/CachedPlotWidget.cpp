/*
 * Draws a plot window in two parts: a static background rendered into an off-screen image, and an
 * overlay drawn fresh on every repaint. Hub signals decide which part is stale. backgroundChanged
 * marks the image for rebuilding, while overlayChanged only schedules a repaint that reuses it.
 * Subclasses supply the content test, the empty text and both painters. paintWhole renders both
 * parts straight onto any painter without the cache, for export, and the plot keys both windows
 * share are forwarded to the hub.
 */
#include "velarun/ui/plots/CachedPlotWidget.h"

#include <QKeyEvent>
#include <QPainter>

#include "velarun/ui/plots/TrackPlotPainter.h"

namespace velarun {

CachedPlotWidget::CachedPlotWidget(PlotHub& hub, QWidget* parent) : QWidget(parent), hub_(hub) {
    // Strong focus lets the plot receive the shared keys after a click or Tab; mouse tracking
    // delivers moves while no button is held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Every paint path below fills the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&hub_, &PlotHub::backgroundChanged, this, &CachedPlotWidget::invalidate);
    // update is overloaded, so qOverload picks the no-argument form; an overlay change repaints
    // but keeps the cached layer.
    connect(&hub_, &PlotHub::overlayChanged, this, qOverload<>(&QWidget::update));
}

void CachedPlotWidget::invalidate() {
    rebuild_ = true;
    update();
}

void CachedPlotWidget::paintWhole(QPainter& painter, const QRect& area) {
    if (!hasContent()) {
        paintEmptyPlot(painter, area, hub_.app().backgroundColour, emptyText());
        return;
    }
    paintBackground(painter, area);
    paintOverlay(painter, area);
}

void CachedPlotWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (!hasContent()) {
        paintEmptyPlot(painter, area, hub_.app().backgroundColour, emptyText());
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // The layer is held in device pixels: a 400×300 widget at ratio 2 needs an 800×600 image, so a
    // change of ratio or size also forces a rebuild.
    if (rebuild_ || layer_.size() != area.size() * ratio) {
        layer_ = QImage(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
        QPainter layerPainter(&layer_);
        // A painter on an image starts with the default font, not the widget's.
        layerPainter.setFont(font());
        paintBackground(layerPainter, area);
        rebuild_ = false;
    }
    painter.drawImage(0, 0, layer_);
    paintOverlay(painter, area);
}

bool CachedPlotWidget::handleSharedKey(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_F:
            // F counts only with Ctrl; every other key here matches whatever modifiers are held.
            if (!ctrl) return false;
            emit hub_.registerImageRequested();
            return true;
        case Qt::Key_Z:
        case Qt::Key_Greater: emit hub_.imageZoomRequested(true); return true;
        case Qt::Key_U:
        case Qt::Key_Less: emit hub_.imageZoomRequested(false); return true;
        case Qt::Key_O: hub_.nextLineStyle(); return true;
        case Qt::Key_K: hub_.nextBackgroundColour(); return true;
        case Qt::Key_L: hub_.nextLineColour(); return true;
        case Qt::Key_N: hub_.stepHighlight(+1); return true;
        case Qt::Key_B: hub_.stepHighlight(-1); return true;
        default: return false;
    }
}

void CachedPlotWidget::keyPressEvent(QKeyEvent* event) {
    // Keys not handled here go to QWidget, which passes them on to the parent.
    if (!handleSharedKey(event)) QWidget::keyPressEvent(event);
}

}  // namespace velarun
