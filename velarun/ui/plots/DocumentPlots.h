#pragma once

#include <QObject>

#include "velarun/ui/plots/PlotHub.h"

class QWidget;

namespace velarun {

class UserInterface;
class TrackPlotWidget;
class SpeedPlotWidget;
class PolarWindow;
class SatelliteWindow;
class CachedPlotWidget;
struct ImageServices;

// The plots of one document: the hub, the two plot windows and the diagram windows opened for it.
class DocumentPlots : public QObject {
    Q_OBJECT
public:
    DocumentPlots(Session& session, AppSettings& app, QWidget* owner);
    ~DocumentPlots() override;

    PlotHub& hub() { return hub_; }
    PlotSettings& settings() { return settings_; }
    TrackPlotWidget& track() { return *track_; }
    SpeedPlotWidget& speed() { return *speed_; }

    // The commands of the menus.
    void setGridSpacing(double metres);
    void toggleSpeedAltitude();
    void openPolarWindow();
    void openSatelliteWindow();
    void loadBackgroundImage(ImageServices& images);
    void registerBackgroundImage(UserInterface& ui);
    // The plot last clicked or typed in, the track plot otherwise.
    void savePlot(UserInterface& ui);
    // A best-speed row was picked: its points are marked and the plots show the run.
    void showRun(int row);

private:
    PlotSettings settings_;
    PlotHub hub_;
    QWidget* owner_;
    TrackPlotWidget* track_;
    SpeedPlotWidget* speed_;
    PolarWindow* polar_ = nullptr;
    SatelliteWindow* satellites_ = nullptr;
};

}  // namespace velarun
