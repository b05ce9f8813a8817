/*
 * Shows the track plot in a widget, painting through the track painter functions with the hub's
 * inputs and writing the cursor's position to the status. Drags, wheel turns and keys pan or zoom
 * the hub's shared track state, and each change ends with hub().rebuild(). Layers added to the
 * widget see mouse, wheel and key-release events first, in the order added. Move and wheel events
 * stop at the first layer that returns true; press, release and key release always run the
 * widget's own handling as well. dragAnchor_ holds the last drag position, or -1 once the left
 * button is released.
 */
#include "velarun/ui/plots/TrackPlotWidget.h"

#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "velarun/export/BackgroundImages.h"
#include "velarun/model/Format.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/TrackPlotPainter.h"

namespace velarun {

namespace texts = plot_texts;

namespace {

struct Sexagesimal {
    int degrees;
    int minutes;
    double seconds;
};

// Splits the absolute value into whole degrees, whole minutes and fractional seconds; for example,
// 47.5125 gives 47, 30 and 45.0. The sign becomes the N/S or E/W letter instead.
Sexagesimal sexagesimal(double value) {
    const double a = std::fabs(value);
    const int degrees = static_cast<int>(a);
    const double m = (a - degrees) * 60;
    const int minutes = static_cast<int>(m);
    return {degrees, minutes, (m - minutes) * 60};
}

}  // namespace

QString positionText(double latitude, double longitude) {
    const Sexagesimal lat = sexagesimal(latitude);
    const Sexagesimal lon = sexagesimal(longitude);
    // The degree sign is the Latin-1 byte of the text.
    return QString::fromLatin1(format(texts::kCursorPosition, lat.degrees, lat.minutes, lat.seconds,
                                      latitude >= 0 ? 'N' : 'S', lon.degrees, lon.minutes, lon.seconds,
                                      longitude >= 0 ? 'E' : 'W'));
}

TrackPlotWidget::TrackPlotWidget(PlotHub& hub, QWidget* parent) : CachedPlotWidget(hub, parent) {
    setWindowTitle(QString::fromLatin1(texts::kTrackPlotWindow));
    // Image zoom requests from the hub zoom with the image factor and never fine.
    connect(&hub, &PlotHub::imageZoomRequested, this, [this](bool in) { zoom(in, false, true); });
}

void TrackPlotWidget::addLayer(TrackPlotLayer* layer) {
    layers_.push_back(layer);
    update();
}

TrackProjection TrackPlotWidget::projection() const {
    return TrackProjection(trackPlotExtent(hub().session()), hub().plots().track, width(), height());
}

bool TrackPlotWidget::hasContent() const {
    return trackPlotHasContent(hub().session());
}

const char* TrackPlotWidget::emptyText() const { return texts::kEmptyTrackPlot; }

void TrackPlotWidget::paintBackground(QPainter& painter, const QRect& area) {
    paintTrackBackground(painter, area, hub().inputs());
}

void TrackPlotWidget::paintOverlay(QPainter& painter, const QRect& area) {
    paintTrackOverlay(painter, area, hub().inputs(), layers_);
}

void TrackPlotWidget::zoom(bool zoomIn, bool fine, bool imageFactor) {
    // Zooming needs at least two points. ZoomPlot changes the shared track state using the results
    // extent and this widget's size, and rebuild follows.
    if (hub().session().pointCount() < 2) return;
    ZoomPlot(hub().plots().track, hub().session().results.extent, width(), height(), zoomIn, fine, imageFactor);
    hub().rebuild();
}

void TrackPlotWidget::registerImage(UserInterface& ui) {
    const TrackPlotState& state = hub().plots().track;
    RegisterBackgroundImage(hub().session(), {width(), height(), state.trackShiftX, state.trackShiftY, state.trackZoom},
                            ui);
    hub().rebuild();
}

template <typename Handler>
bool TrackPlotWidget::offerToLayers(Handler handler) {
    const TrackProjection p = projection();
    // The frame uses the whole widget rect, matching the projection built from width() and
    // height().
    const TrackPlotFrame frame{hub().session(), p, rect()};
    for (TrackPlotLayer* layer : layers_)
        if (handler(*layer, frame)) return true;
    return false;
}

void TrackPlotWidget::shiftMap(double dx, double dy) {
    TrackPlotState& state = hub().plots().track;
    state.trackShiftX += dx;
    state.trackShiftY += dy;
    hub().rebuild();
}

void TrackPlotWidget::mouseMoveEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const TrackProjection p = projection();
    const GeoPoint geo = p.toGeo(at.x(), at.y());
    hub().showStatus(positionText(geo.latitude, geo.longitude));
    if (offerToLayers([&](TrackPlotLayer& l, const TrackPlotFrame& f) { return l.mouseMoved(*event, f); })) return;
    // A drag needs the left button held and an anchor set by a left press on this widget.
    if (!(event->buttons() & Qt::LeftButton) || dragAnchor_.x() < 0) return;
    const QPoint moved = at - dragAnchor_;
    // The anchor moves with every event, so moved is the step since the last event, not since the
    // press.
    dragAnchor_ = at;
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl-drag zooms one step per moving event: dragging up zooms in and dragging down zooms
        // out.
        if (moved.y() != 0) zoom(moved.y() < 0, false, false);
        return;
    }
    // Shift-drag leaves the map where it is.
    if (event->modifiers() & Qt::ShiftModifier) return;
    // Pixels are divided by the scale into the shift's units; for example, a 20-pixel drag at
    // scale 4 shifts by 5.
    shiftMap(moved.x() / p.scale(), moved.y() / p.scale());
    const TrackPlotState& state = hub().plots().track;
    hub().showStatus(QString::fromStdString(format(texts::kShiftStatus, state.trackShiftX, state.trackShiftY)));
}

void TrackPlotWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragAnchor_ = event->position().toPoint();
    offerToLayers([&](TrackPlotLayer& l, const TrackPlotFrame& f) { return l.mousePressed(*event, f); });
}

void TrackPlotWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragAnchor_ = QPoint(-1, -1);
    offerToLayers([&](TrackPlotLayer& l, const TrackPlotFrame& f) { return l.mouseReleased(*event, f); });
}

void TrackPlotWidget::wheelEvent(QWheelEvent* event) {
    if (offerToLayers([&](TrackPlotLayer& l, const TrackPlotFrame& f) { return l.wheelTurned(*event, f); })) return;
    // Some platforms turn the wheel sideways while Shift is held.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0) return;
    // Turning the wheel towards oneself zooms in.
    zoom(delta < 0, event->modifiers() & Qt::ShiftModifier, false);
}

void TrackPlotWidget::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Shift or Ctrl makes +/- zoom in fine steps. Arrows pan only with Shift or Alt held, by one
    // grid spacing, or a twentieth of it with Alt; for example, spacing 100 gives 5.
    const bool fine = mods & (Qt::ShiftModifier | Qt::ControlModifier);
    const double grid = hub().session().plotGrid.gridSpacing;
    const bool arrowShift = mods & Qt::ShiftModifier;
    const bool arrowAlt = mods & Qt::AltModifier;
    const double step = arrowAlt ? 0.05 * grid : grid;
    switch (event->key()) {
        case Qt::Key_Plus: zoom(true, fine, false); return;
        case Qt::Key_Minus: zoom(false, fine, false); return;
        case Qt::Key_Right:
            if (arrowShift || arrowAlt) shiftMap(step, 0);
            return;
        case Qt::Key_Left:
            if (arrowShift || arrowAlt) shiftMap(-step, 0);
            return;
        case Qt::Key_Down:
            if (arrowShift || arrowAlt) shiftMap(0, step);
            return;
        case Qt::Key_Up:
            if (arrowShift || arrowAlt) shiftMap(0, -step);
            return;
        default: break;
    }
    // Only keys outside the switch reach the base class; arrows without the modifiers are
    // swallowed.
    CachedPlotWidget::keyPressEvent(event);
}

void TrackPlotWidget::keyReleaseEvent(QKeyEvent* event) {
    // Every layer sees each key release until one returns true, and the base class gets the event
    // regardless.
    offerToLayers([&](TrackPlotLayer& l, const TrackPlotFrame& f) { return l.keyReleased(*event, f); });
    CachedPlotWidget::keyReleaseEvent(event);
}

}  // namespace velarun
