/*
 * Builds a view's plots for a document and ties them to the document, the view and the main window
 * with Qt signals. It also owns the window-wide plot commands together with the decoder, settings
 * store and image services they are built on. attachPlots makes the DocumentPlots a child of the
 * view, which is how plotsOf finds them again. The display switches are copied into the plot
 * settings when the plots are attached, and again on every document change and every display
 * change from the view. The PlotCommands look up the active view's plots on each call instead of
 * holding one.
 */
#include "velarun/ui/app/PlotWiring.h"

#include <functional>

#include <QMainWindow>
#include <QStatusBar>

#include "velarun/export/BackgroundImages.h"
#include "velarun/qtsettings/QtSettingsStore.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/platform/QtUserInterface.h"
#include "velarun/ui/platform/QtImageDecoder.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/GateLayer.h"
#include "velarun/ui/plots/ImageCommands.h"
#include "velarun/ui/plots/PlotCommands.h"
#include "velarun/ui/plots/SpeedPlotWidget.h"
#include "velarun/ui/plots/TrackPlotWidget.h"
#include "velarun/ui/view/FormView.h"

namespace velarun::ui {

namespace {

// The plots read the document's display switches; "Ovl." switched on ends the speed plot's own
// time window.
void takeDisplay(const DisplaySwitches& from, PlotSettings& to) {
    // This is computed before overlayRuns is overwritten, so it is true only when the overlay goes
    // from off to on. For example, the switch on with overlayRuns false gives true; the next call,
    // with both true, gives false. The speed window is therefore cleared once, and a window set
    // later while the overlay stays on survives.
    const bool overlayOn = from.overlay && !to.display.overlayRuns;
    to.display.showPoints = from.points;
    to.display.showDoppler = from.doppler;
    to.display.vicinityOnly = from.vicinity;
    to.display.overlayRuns = from.overlay;
    to.display.showAccuracy = from.accuracy;
    to.display.showHdop = from.hdop;
    if (overlayOn) to.speed.clearWindow();
}

}  // namespace

// A null view yields null, and so does a view that was never given plots, since findChild then
// finds nothing.
DocumentPlots* plotsOf(FormView* view) { return view ? view->findChild<DocumentPlots*>() : nullptr; }

DocumentPlots* attachPlots(FormView& view, Document& document, AppSettings& app, QMainWindow& window) {
    // Because the view is the parent, the plots live as long as the view. The plots are also the
    // context object of the lambdas below, so those connections are dropped when the plots are
    // destroyed.
    auto* plots = new DocumentPlots(document.mutableSession(), app, &view);
    PlotHub& hub = plots->hub();
    takeDisplay(document.display(), plots->settings());
    view.setTrackPlot(&plots->track());
    view.setSpeedPlot(&plots->speed());

    // A new analysis result: the switches are re-read first so that the hub draws with the
    // document's current settings.
    QObject::connect(&document, &Document::changed, plots, [plots, &document] {
        takeDisplay(document.display(), plots->settings());
        plots->hub().analysisDone();
    });
    // A switch changed in the view: the settings are refreshed and the hub rebuilds, instead of
    // taking the analysisDone path.
    QObject::connect(&view, &FormView::displayChanged, plots, [plots, &document] {
        takeDisplay(document.display(), plots->settings());
        plots->hub().rebuild();
    });
    QObject::connect(&view, &FormView::highlightedPointChanged, &hub, &PlotHub::repaint);
    QObject::connect(&view, &FormView::selectedRunChanged, plots, &DocumentPlots::showRun);
    // A point picked in a plot: the point list follows it.
    QObject::connect(&hub, &PlotHub::highlightChanged, &view, &FormView::refresh);
    QObject::connect(&hub, &PlotHub::timeLimitsSet, &document, &Document::reanalyse);
    QObject::connect(&hub, &PlotHub::statusText, &window,
                     [&window](const QString& text) { window.statusBar()->showMessage(text); });
    QObject::connect(&hub, &PlotHub::registerImageRequested, plots,
                     [plots, &document] { plots->registerBackgroundImage(document.ui()); });
    // The layer's callback captures the document by reference, so gate edits reach
    // document.gatesEdited() only while that document is alive.
    plots->track().addLayer(new GateLayer(hub, plots->track(), [&document] { document.gatesEdited(); }));
    return plots;
}

// decoder and settings are declared before images, so they are constructed first; images is
// initialised from them.
struct WindowPlotCommands::Parts {
    QtImageDecoder decoder;
    QtSettingsStore settings;
    ImageServices images;
    PlotCommands* commands = nullptr;

    Parts(QMainWindow& window, UserInterface& ui, AppSettings& app)
        : images{ui, decoder, settings, app,
                 [&window](const std::vector<std::string>& recent) { return chooseRecentImage(&window, recent); }} {}
};

WindowPlotCommands::WindowPlotCommands(QMainWindow& window, UserInterface& ui, AppSettings& app,
                                       std::function<FormView*()> activeView)
    : parts_(std::make_unique<Parts>(window, ui, app)) {
    // The lambda calls activeView on every use, so the commands act on whichever view is active
    // when they run, and get null when there is none.
    parts_->commands = new PlotCommands(ui, parts_->images, [activeView] { return plotsOf(activeView()); }, &window);
}

WindowPlotCommands::~WindowPlotCommands() = default;

PlotCommands& WindowPlotCommands::commands() { return *parts_->commands; }

ImageServices& WindowPlotCommands::images() { return parts_->images; }

}  // namespace velarun::ui
