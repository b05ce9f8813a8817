#include "velarun/ui/plots/PlotCommands.h"

#include <QAction>
#include <QMenu>

#include "velarun/ui/plots/ImageCommands.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/PolarWindows.h"
#include "velarun/ui/plots/SpeedPlotWidget.h"
#include "velarun/ui/plots/TrackPlotWidget.h"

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

PlotCommands::PlotCommands(PlotHub& hub, TrackPlotWidget& track, SpeedPlotWidget& speed, UserInterface& ui,
                           ImageServices& images, QWidget* window)
    : QObject(window), hub_(hub), track_(track), speed_(speed), ui_(ui), images_(images), window_(window) {
    gridMenu_ = new QMenu(QString::fromLatin1(texts::kGridSize), window);
    for (const texts::GridSizeItem& item : texts::kGridSizes) {
        QAction* action = gridMenu_->addAction(QString::fromLatin1(item.text));
        action->setCheckable(true);
        gridItems_.emplace_back(action, item.metres);
        connect(action, &QAction::triggered, this, [this, metres = item.metres] {
            hub_.session().plotGrid.gridSpacing = metres;
            hub_.rebuild();
        });
    }
    lineStyle_ = makeAction(this, texts::kToggleLineStyle);
    connect(lineStyle_, &QAction::triggered, &hub_, &PlotHub::nextLineStyle);
    speedAltitude_ = makeAction(this, texts::kSpeedAltitude);
    connect(speedAltitude_, &QAction::triggered, this, [this] {
        hub_.plots().display.showSpeed = !hub_.plots().display.showSpeed;
        hub_.rebuild();
    });
    showPolar_ = makeAction(this, texts::kShowPolar);
    connect(showPolar_, &QAction::triggered, this, &PlotCommands::openPolarWindow);
    showSatellites_ = makeAction(this, texts::kShowSatellites);
    connect(showSatellites_, &QAction::triggered, this, &PlotCommands::openSatelliteWindow);
    loadImage_ = makeAction(this, texts::kLoadImage);
    connect(loadImage_, &QAction::triggered, this, [this] { loadBackgroundImageCommand(hub_, images_); });
    registerImage_ = new QAction(QString::fromLatin1(texts::kRegisterImage), this);
    registerImage_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(registerImage_, &QAction::triggered, this, [this] { track_.registerImage(ui_); });
    connect(&hub_, &PlotHub::registerImageRequested, this, [this] { track_.registerImage(ui_); });
    savePlot_ = makeAction(this, texts::kSavePlot);
    // The plot last clicked or typed in is saved; the track plot otherwise.
    connect(savePlot_, &QAction::triggered, this, [this] {
        CachedPlotWidget& plot = speed_.hasFocus() ? static_cast<CachedPlotWidget&>(speed_) : track_;
        savePlotAsImage(plot, ui_);
    });
}

PlotCommands::~PlotCommands() = default;

void PlotCommands::addTo(QMenu& menu) {
    menu.addMenu(gridMenu_);
    menu.addAction(lineStyle_);
    menu.addAction(speedAltitude_);
    menu.addSeparator();
    menu.addAction(showPolar_);
    menu.addAction(showSatellites_);
    menu.addSeparator();
    menu.addAction(loadImage_);
    menu.addAction(registerImage_);
    menu.addAction(savePlot_);
}

void PlotCommands::updateStates() {
    for (auto& [action, metres] : gridItems_) action->setChecked(hub_.session().plotGrid.gridSpacing == metres);
    showPolar_->setEnabled(canShowPolar(hub_.session()));
    showSatellites_->setEnabled(canShowSatellites(hub_.session()));
}

void PlotCommands::openPolarWindow() {
    if (!canShowPolar(hub_.session())) return;
    if (!polar_) polar_ = new PolarWindow(hub_, window_);
    else polar_->refresh(true);
    polar_->show();
    polar_->raise();
}

void PlotCommands::openSatelliteWindow() {
    if (!canShowPolar(hub_.session())) return;
    if (!satellites_) satellites_ = new SatelliteWindow(hub_, window_);
    satellites_->show();
    satellites_->raise();
    satellites_->update();
}

}  // namespace velarun
