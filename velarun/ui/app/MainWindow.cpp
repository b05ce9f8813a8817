/*
 * Implements the main window, which holds one sub-window per open document and the menus whose
 * commands act on the active one. Each command is a QAction made by command(), and actions that
 * depend on a document get a rule through addRule. updateCommands enables each ruled action
 * whenever the active sub-window changes or a shown document emits changed, and disables them all
 * when no document is open. Documents come from files, drops or a track download; showDocument
 * wraps each in a FormView inside a maximised sub-window. The context menu reuses the same QAction
 * objects, so enabled states and check marks match in both places.
 */
#include "velarun/ui/app/MainWindow.h"

#include <ctime>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>

#include "libs/serial/PortList.h"
#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/gates/GateAnalysis.h"
#include "velarun/devices/DownloadCommands.h"
#include "velarun/devices/DownloadTexts.h"
#include "velarun/export/BackgroundImages.h"
#include "velarun/export/KmlExport.h"
#include "velarun/export/SaveResults.h"
#include "velarun/export/TrackExport.h"
#include "velarun/export/Waypoints.h"
#include "velarun/load/TimeLimits.h"
#include "velarun/model/OneDataSet.h"
#include "velarun/platform/ProgramFolders.h"
#include "velarun/system/SpawnProcessRunner.h"
#include "velarun/ui/app/CommandRules.h"
#include "velarun/ui/app/GateCommands.h"
#include "velarun/ui/app/PlotWiring.h"
#include "velarun/ui/app/PortDialogRunner.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/dialogs/FilterDialog.h"
#include "velarun/ui/dialogs/NmeaLogDialog.h"
#include "velarun/ui/dialogs/TextWindow.h"
#include "velarun/ui/dialogs/TimeLimitDialog.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/platform/QtUserInterface.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/PlotCommands.h"
#include "velarun/ui/view/FormView.h"

namespace velarun::ui {

namespace {

// The command text without its "\t" key hint: Qt shows the shortcut itself.
QString commandText(const char* text) { return QString::fromUtf8(text).section('\t', 0, 0); }

// The category number that saveResults compares currentCategory with to choose the gate report.
constexpr int kCategoryGates = 0;

}  // namespace

// The user interface learns the window and its status bar before the menus are built.
// buildExtrasMenu must run before buildPlotCommands, which appends to the Extras menu. The closing
// updateCommands disables every ruled action, as no document exists yet.
MainWindow::MainWindow(AppSettings& app, QtUserInterface& ui, QWidget* parent)
    : QMainWindow(parent), app_(app), ui_(ui), portDialogs_(std::make_unique<PortDialogRunner>(this, ui, app)) {
    setWindowTitle(texts::kProgramName);
    setAcceptDrops(true);
    area_ = new QMdiArea;
    area_->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(area_);
    ui_.setWindow(this);
    ui_.setStatusBar(statusBar());
    buildFileMenu();
    buildExtrasMenu();
    buildPlotCommands();
    buildWindowMenu();
    buildHelpMenu();
    connect(area_, &QMdiArea::subWindowActivated, this, &MainWindow::updateCommands);
    updateCommands();
}

MainWindow::~MainWindow() {
    // Sub-windows closing during destruction must not reach the rules of actions already gone.
    disconnect(area_, nullptr, this, nullptr);
    rules_.clear();
}

// Actions made here without a rule stay enabled whatever the document, because updateCommands
// touches only actions in the rule list. Open, the track download and the NMEA logger rely on
// this.
QAction* MainWindow::command(Menu which, const char* text, void (MainWindow::*slot)(), const QKeySequence& key) {
    QAction* action = menus_.at(which)->addAction(commandText(text));
    action->setObjectName(commandText(text));
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void MainWindow::buildFileMenu() {
    menus_[Menu::File] = menuBar()->addMenu(texts::kMenuFile);
    command(Menu::File, texts::kOpen, &MainWindow::open, QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* save = command(Menu::File, texts::kSaveTrackpoints, &MainWindow::saveTrackpoints,
                            QKeySequence(Qt::CTRL | Qt::Key_S));
    addRule(save, [](const Document& d) { return d.session().pointCount() > 0; });
    QAction* results = command(Menu::File, texts::kSaveResults, &MainWindow::saveResults, QKeySequence(Qt::CTRL | Qt::Key_R));
    addRule(results, [](const Document& d) { return d.session().pointCount() > 0; });
    addToContextMenu(results);
    // A track download opens a new document: always open.
    command(Menu::File, download_texts::kDownloadTrackpoints, &MainWindow::downloadTrackpoints,
            QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction* waypointDownload = command(Menu::File, download_texts::kDownloadWaypoints, &MainWindow::downloadWaypoints,
                                        QKeySequence(Qt::CTRL | Qt::Key_W));
    // A rule that is always true still disables the command while no document is open, since the
    // waypoints go into the active document.
    addRule(waypointDownload, [](const Document&) { return true; });
    addToContextMenu(waypointDownload);
    menus_[Menu::File]->addSeparator();
    QAction* waypoints = command(Menu::File, texts::kLoadWaypoints, &MainWindow::loadWaypoints);
    addRule(waypoints, [](const Document&) { return true; });
    addToContextMenu(waypoints);
    // The live logger needs no document: always open.
    command(Menu::File, texts::kLogNmeaData, &MainWindow::logNmeaData, QKeySequence(Qt::CTRL | Qt::Key_L));
    QAction* kml = command(Menu::File, texts::kKmlOverlay, &MainWindow::kmlOverlay);
    addRule(kml, [](const Document& d) { return d.session().pointCount() > 0; });
    addToContextMenu(kml);
    menus_[Menu::File]->addSeparator();
    QAction* exit = menus_[Menu::File]->addAction(commandText(texts::kExit));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void MainWindow::buildExtrasMenu() {
    menus_[Menu::Extras] = menuBar()->addMenu(texts::kMenuExtras);
    const auto loaded = [](const Document& d) { return d.session().pointCount() > 0; };
    QAction* filters = command(Menu::Extras, texts::kFilterSettings, &MainWindow::filterSettings);
    addRule(filters, loaded);
    QAction* limits = command(Menu::Extras, texts::kSetTimeLimits, &MainWindow::setTimeLimits, QKeySequence(Qt::Key_T));
    addRule(limits, loaded);
    QAction* reset = command(Menu::Extras, texts::kResetTimeLimits, &MainWindow::resetTimeLimits);
    addRule(reset, [](const Document& d) { return timeLimitsSet(d.session()); });
    menus_[Menu::Extras]->addSeparator();
    QAction* best = command(Menu::Extras, texts::kShowBestSpeedList, &MainWindow::showBestSpeedList);
    addRule(best, [](const Document& d) { return d.session().pointCount() > 0 && isOneDataSet(d.session()); });
    QAction* ranking = command(Menu::Extras, texts::kShowRanking, &MainWindow::showRanking);
    addRule(ranking, [](const Document& d) { return d.session().pointCount() > 0 && !isOneDataSet(d.session()); });
    for (QAction* action : {filters, limits, reset, best, ranking}) addToContextMenu(action);
}

void MainWindow::buildPlotCommands() {
    // The plot commands find the active view through the callback at each use, not through a view
    // fixed now. Their states are refreshed when the Extras menu opens.
    plotCommands_ = std::make_unique<WindowPlotCommands>(*this, ui_, app_, [this] { return activeView(); });
    PlotCommands& commands = plotCommands_->commands();
    menus_[Menu::Extras]->addSeparator();
    commands.addTo(*menus_[Menu::Extras]);
    for (QAction* action : commands.actions()) addToContextMenu(action);
    connect(menus_[Menu::Extras], &QMenu::aboutToShow, &commands, &PlotCommands::updateStates);
}

void MainWindow::buildWindowMenu() {
    menus_[Menu::Window] = menuBar()->addMenu(texts::kMenuWindow);
    menus_[Menu::Window]->addAction(tr("&Cascade"), area_, &QMdiArea::cascadeSubWindows);
    menus_[Menu::Window]->addAction(tr("&Tile"), area_, &QMdiArea::tileSubWindows);
    menus_[Menu::Window]->addAction(tr("C&lose"), area_, &QMdiArea::closeActiveSubWindow);
}

void MainWindow::buildHelpMenu() {
    menus_[Menu::Help] = menuBar()->addMenu(texts::kMenuHelp);
    command(Menu::Help, texts::kAbout, &MainWindow::about);
}

void MainWindow::addRule(QAction* action, std::function<bool(const Document&)> rule) {
    rules_.emplace_back(action, std::move(rule));
}

// Rules are evaluated in the order they were added, and with no document none is called.
void MainWindow::updateCommands() {
    const Document* document = activeDocument();
    for (auto& [action, rule] : rules_) action->setEnabled(document != nullptr && rule(*document));
}

QList<FormView*> MainWindow::views() const {
    QList<FormView*> list;
    for (QMdiSubWindow* window : area_->subWindowList())
        if (auto* view = qobject_cast<FormView*>(window->widget())) list << view;
    return list;
}

// When no sub-window is active, the last one in the list is used, so commands still have a target
// while the area reports none active.
FormView* MainWindow::activeView() const {
    QMdiSubWindow* window = area_->activeSubWindow();
    if (window == nullptr && !area_->subWindowList().isEmpty()) window = area_->subWindowList().back();
    return window != nullptr ? qobject_cast<FormView*>(window->widget()) : nullptr;
}

Document* MainWindow::activeDocument() const {
    FormView* view = activeView();
    return view != nullptr ? &view->document() : nullptr;
}

// All paths go into one document. On any outcome other than Opened the document is deleted here;
// once shown, its view owns it.
bool MainWindow::openFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return false;
    auto* document = new Document(app_, ui_);
    document->setWindow(this);
    if (document->open(paths) != OpenOutcome::Opened) {
        delete document;
        return false;
    }
    showDocument(document);
    return true;
}

// The document becomes a child of its view, and the sub-window is deleted on close, so closing it
// frees view and document together. Each changed signal of the document reruns updateCommands.
void MainWindow::showDocument(Document* document) {
    // A picture of the place from the recent list goes under a newly loaded track at once.
    MatchBackgroundImage(document->mutableSession(), plotCommands_->images());
    auto* view = new FormView(*document);
    document->setParent(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { showContextMenu(view, at); });
    connect(document, &Document::changed, this, &MainWindow::updateCommands);
    attachPlots(*view, *document, app_, *this);
    QMdiSubWindow* window = area_->addSubWindow(view);
    window->setWindowTitle(document->title());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    area_->setActiveSubWindow(window);
    updateCommands();
}

// Plot command states are refreshed here because otherwise they are refreshed only when the Extras
// menu opens. The menu only borrows the shared actions and does not own them.
void MainWindow::showContextMenu(FormView* view, const QPoint& at) {
    plotCommands_->commands().updateStates();
    QMenu menu;
    for (QAction* action : contextActions_) menu.addAction(action);
    menu.exec(view->mapToGlobal(at));
}

void MainWindow::open() {
    openFiles(ui_.chooseFilesToOpen(texts::kOpenFileTypes));
}

void MainWindow::saveTrackpoints() {
    if (Document* document = activeDocument()) SaveTrackpoints(trackExportInput(document->session()), ui_);
}

void MainWindow::saveResults() {
    Document* document = activeDocument();
    if (document == nullptr) return;
    // In the gates category the gate analysis runs again and writes its report; it asks for no
    // file when it has nothing to analyse.
    const bool gates = document->session().analysis.currentCategory == kCategoryGates;
    if (gates && !GateAnalysisApplies(document->session())) return;
    const auto chosen = ui_.chooseFileToSave(resultFileTypes(), 0, analysis_texts::kResultFileName);
    // A cancelled file chooser still reaches SaveGateReport, without a path. changed is emitted
    // afterwards so the commands are evaluated again.
    if (gates) {
        SaveGateReport(document->mutableSession(), app_, app_.maxRows, ui_,
                       chosen ? std::optional<std::string>(chosen->path) : std::nullopt);
        emit document->changed();
        return;
    }
    // A file that cannot be created is skipped without a word.
    if (chosen) SaveResults(textToSave(document->session()), chosen->path);
}

// The new document is kept only if the download succeeded; otherwise it is deleted before it is
// ever shown.
void MainWindow::downloadTrackpoints() {
    auto* document = new Document(app_, ui_);
    document->setWindow(this);
    if (!document->downloadTracks(portDialogs_->trackDialog())) {
        delete document;
        return;
    }
    showDocument(document);
}

// changed is emitted whether or not waypoints arrived, and the gates dialog opens only when they
// did.
void MainWindow::downloadWaypoints() {
    Document* document = activeDocument();
    if (document == nullptr) return;
    const bool arrived = DownloadWaypoints(document->mutableSession(), portDialogs_->waypointDialog(), ui_);
    emit document->changed();
    if (arrived) chooseGatesFromWaypoints(*document, this);
}

// Without a known program folder the console tool gets an empty folder. The order matches
// downloadWaypoints: changed first, then the gate choice when enough waypoints were read.
void MainWindow::loadWaypoints() {
    Document* document = activeDocument();
    if (document == nullptr) return;
    SpawnProcessRunner runner;
    const ConsoleToolSetup consoleTool{programFolder().value_or(""), runner, {}};
    const bool enough = ReadWaypoints(document->mutableSession(), ui_, consoleTool);
    emit document->changed();
    if (enough) chooseGatesFromWaypoints(*document, this);
}

void MainWindow::logNmeaData() {
    // Recordings go to the per-user data folder; without one the message of a failed recording
    // names the file that could not be made.
    NmeaLogDialog dialog(ui_, serial::ListSerialPorts(), app_.comPort, userDataFolder().value_or(std::string()), this);
    dialog.exec();
}

void MainWindow::kmlOverlay() {
    if (Document* document = activeDocument()) ShowKmlOverlay(document->session(), userDataFolder(), ui_);
}

// FilterValues starts from the application settings and the session. Applying them decides whether
// the file must be read again or the present points only analysed again.
void MainWindow::filterSettings() {
    Document* document = activeDocument();
    if (document == nullptr) return;
    FilterDialog dialog(FilterValues::from(app_, document->session()), document->session(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (applyFilterValues(dialog.values(), app_, document->mutableSession()) == FilterEffect::Reload)
        document->reload();
    else
        document->reanalyse();
}

// The dialog returns after each invalid entry until an entry is accepted or the dialog is
// cancelled, and a cancel at any point clears the limits. The analysis always runs again, so
// cancelling also drops limits that were set before.
void MainWindow::setTimeLimits() {
    Document* document = activeDocument();
    if (document == nullptr) return;
    Session& session = document->mutableSession();
    TimeLimitDialog dialog(presetTimeLimits(session, session.results.extent.firstTimeMs), this);
    if (dialog.exec() == QDialog::Accepted) {
        while (!SetTimeLimits(session, dialog.entry())) {
            QMessageBox::warning(&dialog, texts::kProgramName, tr("Invalid date or time."));
            if (dialog.exec() != QDialog::Accepted) {
                ClearTimeLimits(session);
                break;
            }
        }
    } else {
        ClearTimeLimits(session);
    }
    document->reanalyse();
}

// Without plots, the speed-plot window counts as absent. RepaintPlots clears that window and
// rebuilds the plots without a reanalysis.
void MainWindow::resetTimeLimits() {
    Document* document = activeDocument();
    if (document == nullptr) return;
    DocumentPlots* plots = plotsOf(activeView());
    const bool window = plots && plots->settings().speed.hasWindow();
    switch (ResetTimeLimits(document->mutableSession(), window)) {
        case ResetOutcome::Reanalyse: document->reanalyse(); break;
        case ResetOutcome::RepaintPlots:
            plots->settings().speed.clearWindow();
            plots->hub().rebuild();
            break;
        case ResetOutcome::Nothing: break;
    }
}

void MainWindow::showBestSpeedList() {
    if (FormView* view = activeView())
        TextWindow::showFor(view, texts::kBestSpeedListCaption, view->document().session().results.resultsText);
}

// rankingShown requires a ranking text longer than nine characters; a shorter text opens no
// window.
void MainWindow::showRanking() {
    FormView* view = activeView();
    if (view == nullptr || !rankingShown(view->document().session())) return;
    TextWindow::showFor(view, texts::kRankingCaption, view->document().session().results.rankingText);
}

void MainWindow::about() {
    QMessageBox::about(this, texts::kAboutCaption,
                       QString("%1\n\n%2").arg(texts::kVersion, QString::fromUtf8(texts::kAcceleratorList)));
}

// Any drag carrying URLs is accepted here, and dropEvent skips the ones that are not local files.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Each local file is opened on its own, so one that fails to open does not stop the others.
void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    event->acceptProposedAction();
    // Each dropped file opens as a document of its own, as a drop of several files does elsewhere.
    for (const std::string& path : paths) openFiles({path});
}

}  // namespace velarun::ui
