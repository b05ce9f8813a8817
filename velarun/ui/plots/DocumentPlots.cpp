/*
 * Holds the plot state of one document and carries out its menu commands. It owns the plot
 * settings and the hub, creates the track and speed plots, and creates the polar and satellite
 * windows on first use. Each command edits the session or the settings and then calls hub.rebuild
 * so the plots redraw their cached layers.
 */
#include "velarun/ui/plots/DocumentPlots.h"

#include "velarun/export/BackgroundImages.h"
#include "velarun/ui/plots/ImageCommands.h"
#include "velarun/ui/plots/PlotPoints.h"
#include "velarun/ui/plots/PolarWindows.h"
#include "velarun/ui/plots/SpeedPlotWidget.h"
#include "velarun/ui/plots/TrackPlotWidget.h"

namespace velarun {

// hub_ is given settings_, which is declared before it and so is already constructed; the owner
// becomes the QObject parent.
DocumentPlots::DocumentPlots(Session& session, AppSettings& app, QWidget* owner)
    : QObject(owner), hub_(session, app, settings_), owner_(owner), track_(new TrackPlotWidget(hub_)),
      speed_(new SpeedPlotWidget(hub_)) {}

DocumentPlots::~DocumentPlots() = default;

void DocumentPlots::setGridSpacing(double metres) {
    hub_.session().plotGrid.gridSpacing = metres;
    hub_.rebuild();
}

void DocumentPlots::toggleSpeedAltitude() {
    settings_.display.showSpeed = !settings_.display.showSpeed;
    hub_.rebuild();
}

void DocumentPlots::openPolarWindow() {
    // Nothing opens when the session cannot show the diagram.
    if (!canShowPolar(hub_.session())) return;
    // The window is built once and kept; later calls refresh the existing one instead.
    if (!polar_) polar_ = new PolarWindow(hub_, owner_);
    else polar_->refresh(true);
    polar_->show();
    polar_->raise();
}

void DocumentPlots::openSatelliteWindow() {
    if (!canShowPolar(hub_.session())) return;
    if (!satellites_) satellites_ = new SatelliteWindow(hub_, owner_);
    satellites_->show();
    satellites_->raise();
    satellites_->update();
}

void DocumentPlots::loadBackgroundImage(ImageServices& images) { loadBackgroundImageCommand(hub_, images); }

void DocumentPlots::registerBackgroundImage(UserInterface& ui) { track_->registerImage(ui); }

void DocumentPlots::savePlot(UserInterface& ui) {
    // The speed plot is saved only while it has keyboard focus.
    CachedPlotWidget& plot = speed_->hasFocus() ? static_cast<CachedPlotWidget&>(*speed_) : *track_;
    savePlotAsImage(plot, ui);
}

void DocumentPlots::showRun(int row) {
    // Marks the row's points within the category currently analysed, then rebuilds so both plots
    // show them.
    markRun(hub_.session(), hub_.session().analysis.currentCategory, row);
    hub_.rebuild();
}

}  // namespace velarun
