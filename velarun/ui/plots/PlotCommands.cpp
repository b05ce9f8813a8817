#include "velarun/ui/plots/PlotCommands.h"

#include <QAction>
#include <QMenu>

#include "velarun/export/BackgroundImages.h"
#include "velarun/ui/plots/DocumentPlots.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/PolarWindows.h"

namespace velarun {

namespace texts = plot_texts;

namespace {

// A menu text with its key after a tab: the text before the tab and the shortcut from the rest.
QAction* makeAction(QObject* parent, const char* text) {
    const QString full = QString::fromLatin1(text);
    const int tab = full.indexOf(QLatin1Char('\t'));
    auto* action = new QAction(tab < 0 ? full : full.left(tab), parent);
    if (tab >= 0) action->setShortcut(QKeySequence(full.mid(tab + 1)));
    return action;
}

}  // namespace

template <typename Command>
void PlotCommands::connectCommand(QAction* action, Command command) {
    connect(action, &QAction::triggered, this, [this, command] {
        if (DocumentPlots* plots = active_()) command(*plots);
    });
}

PlotCommands::PlotCommands(UserInterface& ui, ImageServices& images, std::function<DocumentPlots*()> active,
                           QWidget* window)
    : QObject(window), ui_(ui), images_(images), active_(std::move(active)) {
    gridMenu_ = new QMenu(QString::fromLatin1(texts::kGridSize), window);
    for (const texts::GridSizeItem& item : texts::kGridSizes) {
        QAction* action = gridMenu_->addAction(QString::fromLatin1(item.text));
        action->setCheckable(true);
        gridItems_.emplace_back(action, item.metres);
        connectCommand(action, [metres = item.metres](DocumentPlots& p) { p.setGridSpacing(metres); });
    }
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
    registerImage_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connectCommand(registerImage_, [this](DocumentPlots& p) { p.registerBackgroundImage(ui_); });
    savePlot_ = makeAction(this, texts::kSavePlot);
    connectCommand(savePlot_, [this](DocumentPlots& p) { p.savePlot(ui_); });
}

void PlotCommands::addTo(QMenu& menu) {
    menu.addMenu(gridMenu_);
    for (QAction* action : actions()) {
        if (action == showPolar_ || action == loadImage_) menu.addSeparator();
        menu.addAction(action);
    }
}

std::vector<QAction*> PlotCommands::actions() const {
    return {lineStyle_, speedAltitude_, showPolar_, showSatellites_, loadImage_, registerImage_, savePlot_};
}

void PlotCommands::updateStates() {
    DocumentPlots* plots = active_();
    for (auto& [action, metres] : gridItems_) {
        action->setEnabled(plots != nullptr);
        action->setChecked(plots && plots->hub().session().plotGrid.gridSpacing == metres);
    }
    for (QAction* action : actions()) action->setEnabled(plots != nullptr);
    if (!plots) return;
    showPolar_->setEnabled(canShowPolar(plots->hub().session()));
    showSatellites_->setEnabled(canShowSatellites(plots->hub().session()));
}

}  // namespace velarun
