#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "velarun/export/BackgroundImages.h"
#include "velarun/ui/plots/PlotHub.h"

class QAction;
class QMenu;
class QWidget;

namespace velarun {

class TrackPlotWidget;
class SpeedPlotWidget;
class PolarWindow;
class SatelliteWindow;

// The commands of a document's plots, ready for the window's menus: the grid sizes, the line
// style, speed or altitude, the polar and satellite windows, the background picture and saving a
// plot as a picture. Ctrl+F pressed in a plot reaches the registration as well.
class PlotCommands : public QObject {
    Q_OBJECT
public:
    PlotCommands(PlotHub& hub, TrackPlotWidget& track, SpeedPlotWidget& speed, UserInterface& ui,
                 ImageServices& images, QWidget* window);
    ~PlotCommands() override;

    // "Gridsize", "T&oggle Linestyle", "Speed <-> Altitude", the two diagram windows and the picture
    // commands, in that order, into a menu (the window's extras or context menu).
    void addTo(QMenu& menu);
    // Enables and checks the items for the document's state (call before a menu shows).
    void updateStates();

    QAction* loadImage() const { return loadImage_; }
    QAction* registerImage() const { return registerImage_; }
    QAction* showPolar() const { return showPolar_; }
    QAction* showSatellites() const { return showSatellites_; }
    QAction* savePlot() const { return savePlot_; }

    void openPolarWindow();
    void openSatelliteWindow();

private:
    PlotHub& hub_;
    TrackPlotWidget& track_;
    SpeedPlotWidget& speed_;
    UserInterface& ui_;
    ImageServices& images_;
    QWidget* window_;
    QMenu* gridMenu_;
    std::vector<std::pair<QAction*, double>> gridItems_;
    QAction* lineStyle_;
    QAction* speedAltitude_;
    QAction* showPolar_;
    QAction* showSatellites_;
    QAction* loadImage_;
    QAction* registerImage_;
    QAction* savePlot_;
    PolarWindow* polar_ = nullptr;
    SatelliteWindow* satellites_ = nullptr;
};

}  // namespace velarun
