/*
 * Lets the person edit the session's gate points on the track plot. Hovering picks the point under
 * the cursor (grabAt) and shows a hint in the status bar. A left press with Shift starts editing,
 * which moves the picked point or appends a new one, and each later move with Shift held moves it
 * on (editAt). Ctrl with the wheel changes gateWidth. Every edit writes the session at once and
 * repaints. gatesChanged_ holds back the edited callback until a button or key release, and until
 * at least two points exist.
 */
#include "velarun/ui/plots/GateLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "velarun/model/Format.h"
#include "velarun/ui/plots/GatePainter.h"
#include "velarun/ui/plots/GatePlotTexts.h"
#include "velarun/ui/plots/PlotTexts.h"

namespace velarun {

namespace texts = gate_plot_texts;

namespace {

// How near (pixels, in x and in y) the mouse must come to take hold of a gate point.
constexpr int kGrabDistance = 3;
constexpr double kNarrowestGate = 10.0;
constexpr double kNarrowestAngle = -10.0;
constexpr double kWidestAngle = -170.0;

GeoPoint gatePoint(const GateSetup& gates, int k) {
    const auto i = static_cast<std::size_t>(k);
    return {gates.latitude[i], gates.longitude[i]};
}

// Metres between two positions on the plot's map.
double metresBetween(GeoPoint a, GeoPoint b, const TrackProjection& projection) {
    // Degree differences become metres through the projection's factors per degree and are
    // combined with Pythagoras on a flat map.
    return std::hypot((b.longitude - a.longitude) * projection.metresPerDegreeLongitude(),
                      (b.latitude - a.latitude) * projection.metresPerDegreeLatitude());
}

// The width after `notches` steps of the wheel (towards the person: wider): a width stays at
// 10 m or more, an opening angle (0 or less) between -170 and -10.
double widthAfterWheel(double width, int notches) {
    // Example: width 12 with -5 notches gives 7, raised to 10; angle -168 with -5 gives -173, held
    // at -170.
    const double changed = width + notches;
    // A width of exactly 0 takes the angle branch, so it comes out between -170 and -10.
    if (width > 0) return std::max(changed, kNarrowestGate);
    return std::clamp(changed, kWidestAngle, kNarrowestAngle);
}

}  // namespace

GateLayer::GateLayer(PlotHub& hub, QWidget& plot, std::function<void()> edited)
    : QObject(&plot), hub_(hub), plot_(plot), edited_(std::move(edited)) {}

void GateLayer::paint(QPainter& painter, const TrackPlotFrame& frame) { paintGates(painter, frame); }

void GateLayer::grabAt(QPoint at, const TrackPlotFrame& frame) {
    const GateSetup& gates = frame.session.gates;
    grabbed_ = -1;
    // The count is clamped before the coordinate arrays are indexed.
    const int count = std::clamp(gates.gatePointCount, 0, kMaxGatePoints);
    // The loop stops at the first point in range, so where points overlap the lowest index wins.
    for (int k = 0; k < count && grabbed_ < 0; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const PixelPoint p = frame.projection.toPixel(gates.latitude[i], gates.longitude[i]);
        // The hit area is a square reaching 3 pixels either way, not a circle.
        if (std::abs(p.x - at.x()) <= kGrabDistance && std::abs(p.y - at.y()) <= kGrabDistance) grabbed_ = k;
    }
    if (grabbed_ < 0) {
        plot_.unsetCursor();
        return;
    }
    plot_.setCursor(Qt::PointingHandCursor);
    // In entry-gate mode the points pair into numbered gates (point 3 is gate 2); otherwise point
    // 0 is the start, 1 the finish, and any later point an unnamed gate.
    if (gates.entryGate)
        hub_.showStatus(QString::fromStdString(format(texts::kMoveNumberedGate, grabbed_ / 2 + 1)));
    else if (grabbed_ >= 2)
        hub_.showStatus(texts::kMoveGate);
    else
        hub_.showStatus(QString::fromStdString(format(texts::kMoveStartFinish, grabbed_ == 0 ? texts::kStart : texts::kFinish)));
}

bool GateLayer::mayAddPoint() const {
    const GateSetup& gates = hub_.session().gates;
    const int count = gates.gatePointCount;
    if (count >= kMaxGatePoints) return false;
    // Points may be added up to the limit while fewer than two exist, in buoy mode (width 0) or in
    // entry-gate mode; with several gates only up to four; otherwise a complete start and finish
    // pair takes no more.
    return count < 2 || gates.gateWidth == 0 || (gates.multipleGates && count < 4) || gates.entryGate;
}

void GateLayer::editAt(QPoint at, const TrackPlotFrame& frame) {
    // Repeated events at the same pixel are skipped; release resets lastShift_ so a new press at
    // the same spot still edits.
    if (at == lastShift_) return;
    lastShift_ = at;
    GateSetup& gates = hub_.session().gates;
    const TrackProjection& projection = frame.projection;
    const GeoPoint cursor = projection.toGeo(at.x(), at.y());
    QString status = QString::fromStdString(
        format(plot_texts::kMetricPosition, projection.eastMetres(at.x()), projection.southMetres(at.y())));
    if (grabbed_ >= 0 && grabbed_ < gates.gatePointCount) {
        // XOR with 1 gives the partner in a pair: 0↔1, 2↔3, 5↔4.
        const int other = grabbed_ ^ 1;
        const auto distanceTo = [&](int k) { return metresBetween(cursor, gatePoint(gates, k), projection); };
        // The status is built before the point moves, so distanceTo(grabbed_) is how far the drag
        // has gone; start and finish show the distance to each other, and a later point shows the
        // distance to its partner as the gate width.
        if (gates.entryGate || gates.gateWidth == 0)
            status = QString::fromStdString(format(texts::kGateDistance, grabbed_ / 2 + 1, distanceTo(grabbed_)));
        else if (grabbed_ == 0)
            status = QString::fromStdString(format(texts::kFinishStart, distanceTo(1)));
        else if (grabbed_ == 1)
            status = QString::fromStdString(format(texts::kStartFinish, distanceTo(0)));
        else if (other < gates.gatePointCount)
            status = QString::fromStdString(format(texts::kGateWidth, distanceTo(other)));
        const auto i = static_cast<std::size_t>(grabbed_);
        gates.latitude[i] = cursor.latitude;
        gates.longitude[i] = cursor.longitude;
    } else if (mayAddPoint()) {
        const auto i = static_cast<std::size_t>(gates.gatePointCount);
        gates.latitude[i] = cursor.latitude;
        gates.longitude[i] = cursor.longitude;
        // The new point's gate is i/2 (point 5 belongs to gate 2); its id is cleared when gateIds
        // reaches that far.
        if (gates.gateIds.size() > i / 2) gates.gateIds[i / 2] = -1;
        // The new point stays in hand while the drag goes on.
        grabbed_ = gates.gatePointCount++;
    }
    // This is set on every call, even when no point could be added.
    gatesChanged_ = true;
    hub_.showStatus(status);
    hub_.repaint();
}

bool GateLayer::mouseMoved(QMouseEvent& event, const TrackPlotFrame& frame) {
    const QPoint at = event.position().toPoint();
    if (editing_) {
        // While editing, the move is consumed even without Shift, but the point follows only while
        // Shift is held.
        if (event.modifiers() & Qt::ShiftModifier) editAt(at, frame);
        return true;
    }
    // Hovering with no button updates the picked point, the cursor and the status.
    if (event.buttons() == Qt::NoButton) grabAt(at, frame);
    return false;
}

bool GateLayer::mousePressed(QMouseEvent& event, const TrackPlotFrame& frame) {
    if (event.button() != Qt::LeftButton || !(event.modifiers() & Qt::ShiftModifier)) return false;
    editing_ = true;
    // Picking first means editAt moves a point under the cursor; with none there it adds a point.
    grabAt(event.position().toPoint(), frame);
    editAt(event.position().toPoint(), frame);
    return true;
}

bool GateLayer::mouseReleased(QMouseEvent& event, const TrackPlotFrame& frame) {
    if (event.button() != Qt::LeftButton) return false;
    const bool wasEditing = editing_;
    editing_ = false;
    lastShift_ = QPoint(-1, -1);
    // Picking again at the release position makes the cursor and status match where the mouse now
    // is.
    grabAt(event.position().toPoint(), frame);
    if (gatesChanged_ && hub_.session().gates.gatePointCount >= 2) finishEdit();
    // True only when the release ended a gate edit, so a plain click passes on to other handlers.
    return wasEditing;
}

bool GateLayer::wheelTurned(QWheelEvent& event, const TrackPlotFrame&) {
    GateSetup& gates = hub_.session().gates;
    // Without Ctrl, or before a pair exists, the wheel is left to others; a zero vertical delta is
    // swallowed.
    if (!(event.modifiers() & Qt::ControlModifier) || gates.gatePointCount < 2) return false;
    const int delta = event.angleDelta().y();
    if (delta == 0) return true;
    // One notch is 120 (a finer wheel still moves a metre per event); turning the wheel towards
    // oneself (negative) widens.
    int notches = -delta / 120;
    // Example: delta -240 gives 2 notches, and delta 60 gives 0, which becomes -1.
    if (notches == 0) notches = delta < 0 ? 1 : -1;
    gates.gateWidth = widthAfterWheel(gates.gateWidth, notches);
    gatesChanged_ = true;
    hub_.repaint();
    return true;
}

bool GateLayer::keyReleased(QKeyEvent&, const TrackPlotFrame&) {
    // Any key release finishes a pending edit; returning false leaves the key to other handlers.
    if (gatesChanged_ && hub_.session().gates.gatePointCount >= 2) finishEdit();
    return false;
}

void GateLayer::finishEdit() {
    // The flag is cleared before the callback, so one edit triggers it once.
    gatesChanged_ = false;
    if (edited_) edited_();
}

}  // namespace velarun
