/*
 * Builds the plot actions as children of this object. Each action is wired to a lambda that asks
 * active_ for the current document's plots only when triggered, and does nothing when there are
 * none. The grid sizes are checkable items in their own submenu, and updateStates refreshes their
 * checks and enabling when the submenu is about to show. The single-key commands have no menu
 * item: they are added to the window so their shortcuts fire wherever the focus is. addTo places
 * the submenu and the actions into a menu, with separators.
 */
#include "velarun/ui/plots/PlotCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include <optional>
#include <string>

#include "velarun/export/BackgroundImages.h"
#include "velarun/load/SatelliteCheck.h"
#include "velarun/platform/UserInterface.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/PolarWindows.h"

namespace velarun {

namespace texts = plot_texts;

namespace {

// A menu text with its key after a tab: the text before the tab and the shortcut from the rest.
QAction* makeAction(QObject* parent, const char* text) {
    // Example: "Open\tCtrl+O" gives the text "Open" and the shortcut Ctrl+O; text without a tab
    // gives an action with no shortcut.
    const QString full = QString::fromLatin1(text);
    const int tab = full.indexOf(QLatin1Char('\t'));
    auto* action = new QAction(tab < 0 ? full : full.left(tab), parent);
    if (tab >= 0) action->setShortcut(QKeySequence(full.mid(tab + 1)));
    return action;
}

}  // namespace

template <typename Command>
void PlotCommands::connectCommand(QAction* action, Command command) {
    // command is copied into the lambda, and active_ is called at trigger time, so the action acts
    // on whichever document is active then.
    connect(action, &QAction::triggered, this, [this, command] {
        if (DocumentPlots* plots = active_()) command(*plots);
    });
}

template <typename Command>
void PlotCommands::addKey(QWidget* window, const QKeySequence& key, const char* name, Command command) {
    auto* action = new QAction(QString::fromLatin1(name), this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    connectCommand(action, command);
    // A QAction shortcut fires only once the action is added to a widget, so a null window leaves
    // these keys inert.
    if (window != nullptr) window->addAction(action);
    keys_.push_back(action);
}

void PlotCommands::checkSatellites(DocumentPlots& plots) {
    // A message appears only when the check returns text.
    if (const std::optional<std::string> text = CheckSatellitesOfMarkedPoint(plots.hub().session()))
        ui_.showMessage(*text);
}

PlotCommands::PlotCommands(UserInterface& ui, ImageServices& images, std::function<DocumentPlots*()> active,
                           QWidget* window)
    : QObject(window), ui_(ui), images_(images), active_(std::move(active)) {
    gridMenu_ = new QMenu(QString::fromLatin1(texts::kGridSize), window);
    for (const texts::GridSizeItem& item : texts::kGridSizes) {
        QAction* action = gridMenu_->addAction(QString::fromLatin1(item.text));
        action->setCheckable(true);
        gridItems_.emplace_back(action, item.metres);
        // Each item captures its own metres value, and that value also drives its check mark in
        // updateStates.
        connectCommand(action, [metres = item.metres](DocumentPlots& p) { p.setGridSpacing(metres); });
    }
    // The checks and enabled states are refreshed just before the grid submenu opens.
    connect(gridMenu_, &QMenu::aboutToShow, this, &PlotCommands::updateStates);
    lineStyle_ = makeAction(this, texts::kToggleLineStyle);
    connectCommand(lineStyle_, [](DocumentPlots& p) { p.hub().nextLineStyle(); });
    speedAltitude_ = makeAction(this, texts::kSpeedAltitude);
    connectCommand(speedAltitude_, [](DocumentPlots& p) { p.toggleSpeedAltitude(); });
    showPolar_ = makeAction(this, texts::kShowPolar);
    connectCommand(showPolar_, [](DocumentPlots& p) { p.openPolarWindow(); });
    showSatellites_ = makeAction(this, texts::kShowSatellites);
    connectCommand(showSatellites_, [](DocumentPlots& p) { p.openSatelliteWindow(); });
    loadImage_ = makeAction(this, texts::kLoadImage);
    connectCommand(loadImage_, [this](DocumentPlots& p) { p.loadBackgroundImage(images_); });
    registerImage_ = new QAction(QString::fromLatin1(texts::kRegisterImage), this);
    // This action has no tab text, so its Ctrl+F key is set here directly.
    registerImage_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connectCommand(registerImage_, [this](DocumentPlots& p) { p.registerBackgroundImage(ui_); });
    savePlot_ = makeAction(this, texts::kSavePlot);
    connectCommand(savePlot_, [this](DocumentPlots& p) { p.savePlot(ui_); });

    // The menu items' keys and the keys without an item work wherever the focus is in the window
    // (a text field keeps the letters typed into it).
    lineStyle_->setShortcut(QKeySequence(Qt::Key_O));
    // These keys replace any shortcut taken from the menu text. Adding the actions to the window
    // makes them fire even when no menu is open.
    showPolar_->setShortcut(QKeySequence(Qt::Key_P));
    if (window != nullptr) window->addActions({lineStyle_, showPolar_});
    addKey(window, QKeySequence(Qt::Key_N), "next point", [](DocumentPlots& p) { p.hub().stepHighlight(+1); });
    addKey(window, QKeySequence(Qt::Key_B), "previous point", [](DocumentPlots& p) { p.hub().stepHighlight(-1); });
    addKey(window, QKeySequence(Qt::Key_K), "background colour", [](DocumentPlots& p) { p.hub().nextBackgroundColour(); });
    addKey(window, QKeySequence(Qt::Key_L), "line colour", [](DocumentPlots& p) { p.hub().nextLineColour(); });
    // Only a signal is emitted here; whatever the hub's signal is connected to does the zoom.
    addKey(window, QKeySequence(Qt::Key_Greater), "picture zoom in", [](DocumentPlots& p) { emit p.hub().imageZoomRequested(true); });
    addKey(window, QKeySequence(Qt::Key_Less), "picture zoom out", [](DocumentPlots& p) { emit p.hub().imageZoomRequested(false); });
    addKey(window, QKeySequence(Qt::Key_A), "satellite check", [this](DocumentPlots& p) { checkSatellites(p); });
}

void PlotCommands::addTo(QMenu& menu) {
    menu.addMenu(gridMenu_);
    for (QAction* action : actions()) {
        // The separators split the items into three groups: line style and speed/altitude, the two
        // diagram windows, and the picture commands.
        if (action == showPolar_ || action == loadImage_) menu.addSeparator();
        menu.addAction(action);
    }
}

std::vector<QAction*> PlotCommands::actions() const {
    // This order sets both the menu order and the actions that updateStates enables.
    return {lineStyle_, speedAltitude_, showPolar_, showSatellites_, loadImage_, registerImage_, savePlot_};
}

void PlotCommands::updateStates() {
    DocumentPlots* plots = active_();
    for (auto& [action, metres] : gridItems_) {
        action->setEnabled(plots != nullptr);
        // An item is checked only when the session's spacing equals its metres exactly.
        action->setChecked(plots && plots->hub().session().plotGrid.gridSpacing == metres);
    }
    for (QAction* action : actions()) action->setEnabled(plots != nullptr);
    if (!plots) return;
    // Once plots exist, the two diagram items also depend on the session's data.
    showPolar_->setEnabled(canShowPolar(plots->hub().session()));
    showSatellites_->setEnabled(canShowSatellites(plots->hub().session()));
}

}  // namespace velarun
