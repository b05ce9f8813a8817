/*
 * Carries out the hub's commands that change state: moving or setting the highlighted point, and
 * stepping the line style and colours. Each writes to the session or the settings and then emits
 * signals. Highlight changes emit highlightChanged and overlayChanged so only the overlay
 * repaints; setting changes emit settingsChanged and backgroundChanged so the settings are stored
 * and every plot rebuilds.
 */
#include "velarun/ui/plots/PlotHub.h"

#include "velarun/ui/plots/PlotColours.h"
#include "velarun/ui/plots/PlotPoints.h"
#include "velarun/ui/plots/SpeedPlotAxes.h"

namespace velarun {

bool PlotHub::stepHighlight(int delta) {
    const int count = static_cast<int>(session_.pointCount());
    if (count == 0) return false;
    // The first marked point is the highlight, and steps start from 0 when nothing is marked. The
    // clamp keeps the target in the array: at the last point, +1 stays there.
    const int from = session_.markedPoints.empty() ? 0 : session_.markedPoints.front();
    const int to = std::clamp(from + delta, 0, count - 1);
    // A target outside the speed plot's time range leaves the marked list and the signals
    // untouched.
    if (!speedPlotTimeRange(inputs()).contains(session_.points[static_cast<std::size_t>(to)].timeMs)) return false;
    // Only the first entry is replaced; the rest of the marked list stays.
    if (session_.markedPoints.empty()) session_.markedPoints.push_back(to);
    else session_.markedPoints.front() = to;
    emit highlightChanged(to);
    emit overlayChanged();
    return true;
}

void PlotHub::highlightOnly(int index) {
    // The marked list becomes exactly this one index; the index is not checked here.
    session_.markedPoints.assign(1, index);
    emit highlightChanged(index);
    emit overlayChanged();
}

void PlotHub::nextLineStyle() {
    // The style wraps after the last one: 11 steps to 0.
    app_.lineStyle = (app_.lineStyle + 1) % kLineStyleCount;
    emit settingsChanged();
    emit backgroundChanged();
}

void PlotHub::nextBackgroundColour() {
    app_.backgroundColour = velarun::nextBackgroundColour(app_.backgroundColour);
    emit settingsChanged();
    emit backgroundChanged();
}

void PlotHub::nextLineColour() {
    app_.lineColour = velarun::nextLineColour(app_.lineColour);
    emit settingsChanged();
    emit backgroundChanged();
}

}  // namespace velarun
