/*
 * Produces screenshots of gate states in the active view. grabGateState picks the state by its
 * prefix and changes either the document or the track plot. saveWidget then lets pending events
 * run and saves a picture of the widget.
 */
#include "velarun/ui/app/GateScreenshots.h"

#include <QApplication>

#include "velarun/analysis/Categories.h"
#include "velarun/analysis/gatefiles/GateFiles.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/app/PlotWiring.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/platform/QtUserInterface.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/TrackPlotWidget.h"
#include "velarun/ui/view/FormView.h"

namespace velarun::ui {

namespace {

// Five rounds of event processing let the repaints queued by the change run before the grab.
void saveWidget(QWidget* widget, const QString& path) {
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    widget->grab().save(path);
}

// Zooms the map and shifts it so that the middle of gate points 0 and 1 sits in the middle.
void centreOnGates(TrackPlotWidget& plot, const Session& session, double zoom) {
    // The shift is cleared before the projection is taken, so pixel positions come from the zoomed
    // map alone. Example: width 800, midpoint at pixel 300, scale 2, gives shiftX = (400 − 300) /
    // 2 = 50.
    TrackPlotState& state = plot.hub().plots().track;
    state.trackZoom = zoom;
    state.trackShiftX = 0;
    state.trackShiftY = 0;
    const TrackProjection projection = plot.projection();
    const GateSetup& gates = session.gates;
    const double latitude = (gates.latitude[0] + gates.latitude[1]) / 2;
    const double longitude = (gates.longitude[0] + gates.longitude[1]) / 2;
    state.trackShiftX = (plot.width() / 2.0 - projection.pixelX(longitude)) / projection.scale();
    state.trackShiftY = (plot.height() / 2.0 - projection.pixelY(latitude)) / projection.scale();
    plot.hub().rebuild();
}

}  // namespace

bool grabGateState(MainWindow& window, const QString& state, const QString& path) {
    FormView* view = window.activeView();
    if (view == nullptr) return false;
    Document& document = view->document();
    // The picture is saved and true is returned even when the gate file could not be read; only
    // the category switch depends on the read.
    if (state.startsWith("gates:")) {
        if (ReadGateFile(state.mid(6).toStdString(), document.mutableSession().gates, document.ui()))
            view->selectResultMode(kCategoryGates);
        saveWidget(&window, path);
        return true;
    }
    if (state.startsWith("gatezoom:")) {
        DocumentPlots* plots = plotsOf(view);
        // Returns false without plots or without a gate pair to centre on.
        if (plots == nullptr || document.session().gates.gatePointCount < 2) return false;
        centreOnGates(plots->track(), document.session(), state.mid(9).toDouble());
        saveWidget(&plots->track(), path);
        return true;
    }
    return false;
}

}  // namespace velarun::ui
