/*
 * A Qt widget for the speed plot, built on CachedPlotWidget. It hands background and overlay
 * painting to the painter functions. Mouse and key input change the shared SpeedPlotState through
 * the hub and then invalidate the plot. Dragging pans the time window, the wheel and the +/− keys
 * zoom it, Shift+wheel scales it vertically, a click highlights the nearest point, and two
 * Shift-clicks set the start and stop time limits. A press must come before move and release,
 * because it sets lastDragX_ and clears dragged_.
 */
#include "velarun/ui/plots/SpeedPlotWidget.h"

#include <cmath>
#include <cstdlib>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "velarun/load/TimeLimits.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"
#include "velarun/ui/plots/PlotPoints.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/SpeedPlotAxes.h"
#include "velarun/ui/plots/SpeedPlotPainter.h"

namespace velarun {

namespace texts = plot_texts;

namespace {
constexpr std::int64_t kZoomMarginMs = 15 * 60'000;
}  // namespace

// Scans every point of the selected segments. On a tie the earlier point wins, an exact match
// returns at once, and the result is −1 when there are no points.
int nearestPointInTime(const Session& session, std::int64_t timeMs) {
    int best = -1;
    std::int64_t bestDistance = 0;
    for (const PlotSegment& r : selectedRanges(session)) {
        for (std::size_t i = r.first; i < r.end; ++i) {
            const std::int64_t d = std::llabs(session.points[i].timeMs - timeMs);
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
                if (d == 0) return best;
            }
        }
    }
    return best;
}

TimeRange zoomedTimeWindow(TimeRange range, const AnalysisExtent& extent, double part, bool zoomIn) {
    const double span = static_cast<double>(range.endMs - range.startMs);
    // Takes part of the span off each end when zooming in, or adds it when zooming out. Example:
    // 0–100 000 ms with part 0.05 gives 5 000–95 000 ms, or −5 000–105 000 ms. The result is then
    // clamped to 15 minutes beyond the analysed extent.
    const auto move = static_cast<std::int64_t>(std::llround(span * part)) * (zoomIn ? 1 : -1);
    TimeRange zoomed{range.startMs + move, range.endMs - move};
    zoomed.startMs = std::max(zoomed.startMs, extent.firstTimeMs - kZoomMarginMs);
    zoomed.endMs = std::min(zoomed.endMs, extent.lastTimeMs + kZoomMarginMs);
    // Zooming in never turns the range inside out.
    if (zoomed.endMs <= zoomed.startMs) return range;
    return zoomed;
}

SpeedPlotWidget::SpeedPlotWidget(PlotHub& hub, QWidget* parent) : CachedPlotWidget(hub, parent) {
    setWindowTitle(QString::fromLatin1(texts::kSpeedPlotWindow));
}

bool SpeedPlotWidget::hasContent() const { return speedPlotHasContent(hub().session()); }
const char* SpeedPlotWidget::emptyText() const { return texts::kEmptySpeedPlot; }

void SpeedPlotWidget::paintBackground(QPainter& painter, const QRect& area) {
    paintSpeedBackground(painter, area, hub().inputs());
}

void SpeedPlotWidget::paintOverlay(QPainter& painter, const QRect& area) {
    paintSpeedOverlay(painter, area, hub().inputs());
}

// The mapping uses the widget's own width and height.
std::int64_t SpeedPlotWidget::timeAt(int x) const { return SpeedPlotAxes(hub().inputs(), width(), height()).timeAt(x); }

void SpeedPlotWidget::zoomTime(double part, bool zoomIn) {
    if (!hasContent()) return;
    const TimeRange zoomed = zoomedTimeWindow(speedPlotTimeRange(hub().inputs()), hub().session().results.extent, part, zoomIn);
    SpeedPlotState& state = hub().plots().speed;
    state.windowStartMs = zoomed.startMs;
    state.windowEndMs = zoomed.endMs;
    invalidate();
}

QString SpeedPlotWidget::cursorText(std::int64_t timeMs) const {
    const Session& session = hub().session();
    const CalendarTime c = calendarFromMs(timeMs);
    std::string text = format(texts::kCursorTime, c.day, c.month, c.year, c.hour, c.minute, c.second);
    // When the file count is not 1, the text shows only the date and time.
    if (session.fileCount != 1) return QString::fromStdString(text);
    for (const PlotSegment& r : selectedRanges(session)) {
        for (std::size_t i = r.first; i < r.end; ++i) {
            const TrackPoint& p = session.points[i];
            // Uses the first point in segment order with status bit 1 set at or after the cursor
            // time.
            if (!(p.status & 1) || p.timeMs < timeMs) continue;
            text = format(texts::kCursorSpeed, c.day, c.month, c.year, c.hour, c.minute, c.second, p.speed, p.speed / kKmhPerKnot);
            // Flags come from the first file; with no flags, the defaults add nothing.
            const FileDataFlags flags = session.fileFlags.empty() ? FileDataFlags{} : session.fileFlags[0];
            if (flags.hasDeviceSpeed) text += format(texts::kCursorDoppler, p.groundSpeed / kKmhPerKnot);
            if (flags.hasHdop) text += format(texts::kCursorHdop, p.hdop);
            if (flags.ggaMask != 0) text += format(texts::kCursorSats, p.satsUsed);
            return QString::fromStdString(text);
        }
    }
    return QString::fromStdString(text);
}

void SpeedPlotWidget::mouseMoveEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!hasContent()) return;
    const int x = static_cast<int>(event->position().x());
    hub().showStatus(cursorText(timeAt(x)));
    // Pans only while the left button is held after a press in the widget. Pixels convert to
    // milliseconds as span/(width − 1). Example: width 501, span 50 000 ms, a drag 10 px right
    // moves the window 1 000 ms earlier.
    if (!(event->buttons() & Qt::LeftButton) || lastDragX_ < 0 || x == lastDragX_) return;
    const TimeRange range = speedPlotTimeRange(hub().inputs());
    const auto move = static_cast<std::int64_t>(std::llround(static_cast<double>(lastDragX_ - x) *
                                                             static_cast<double>(range.endMs - range.startMs) /
                                                             std::max(1, width() - 1)));
    SpeedPlotState& state = hub().plots().speed;
    state.windowStartMs = range.startMs + move;
    state.windowEndMs = range.endMs + move;
    dragged_ = true;
    lastDragX_ = x;
    invalidate();
}

void SpeedPlotWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragged_ = false;
    // Starts a possible drag at the press column.
    lastDragX_ = static_cast<int>(event->position().x());
}

void SpeedPlotWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hasContent()) return;
    // Ends the drag. A Shift-click sets a limit; a plain click that did not drag highlights a
    // point.
    lastDragX_ = -1;
    const std::int64_t t = timeAt(static_cast<int>(event->position().x()));
    if (event->modifiers() & Qt::ShiftModifier) limitClicked(t);
    else if (!dragged_) clicked(t);
}

void SpeedPlotWidget::clicked(std::int64_t timeMs) {
    const int index = nearestPointInTime(hub().session(), timeMs);
    if (index >= 0) hub().highlightOnly(index);
}

void SpeedPlotWidget::limitClicked(std::int64_t timeMs) {
    Session& session = hub().session();
    SpeedPlotState& state = hub().plots().speed;
    // The first Shift-click stores the start, truncated to seconds. The second rounds the stop up.
    // Example: 12 345 ms gives start 12, and 45 001 ms gives stop 46.
    if (!state.limitPending) {
        session.startLimit = timeMs / 1000;
        state.limitPending = 1;
        return;
    }
    const std::int64_t stop = (timeMs + 999) / 1000;
    SetTimeLimitSeconds(session, session.startLimit, stop);
    // Clears the zoomed window and then signals the new limits.
    state.clearWindow();
    state.limitPending = 0;
    emit hub().timeLimitsSet();
}

void SpeedPlotWidget::wheelEvent(QWheelEvent* event) {
    // Falls back to the horizontal wheel when there is no vertical movement.
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0 || !hasContent()) return;
    if (event->modifiers() & Qt::ShiftModifier) {
        double& zoom = hub().plots().speed.verticalZoom;
        // Each event scales the zoom by 1.1 up or down, whatever the size of the delta.
        zoom = delta > 0 ? zoom * 1.1 : zoom / 1.1;
        invalidate();
        return;
    }
    // Turning the wheel back (negative delta) zooms in by 5 % at each end; turning it forward
    // zooms out.
    zoomTime(0.05, delta < 0);
}

void SpeedPlotWidget::keyPressEvent(QKeyEvent* event) {
    // Shift gives finer steps of 2 % instead of 10 %. Other keys go to the base class.
    const double part = (event->modifiers() & Qt::ShiftModifier) ? 0.02 : 0.10;
    switch (event->key()) {
        case Qt::Key_Plus: zoomTime(part, true); return;
        case Qt::Key_Minus: zoomTime(part, false); return;
        default: CachedPlotWidget::keyPressEvent(event);
    }
}

}  // namespace velarun
