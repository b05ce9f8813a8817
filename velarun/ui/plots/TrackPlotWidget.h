#pragma once

#include <vector>

#include <QPoint>

#include "velarun/ui/plots/CachedPlotWidget.h"
#include "velarun/ui/plots/TrackPlotLayer.h"

namespace velarun {

class UserInterface;

// The track plot window: shifts and zooms the map with the mouse and the keys; layers drawn over
// it (the gates) get the mouse first.
class TrackPlotWidget : public CachedPlotWidget {
    Q_OBJECT
public:
    explicit TrackPlotWidget(PlotHub& hub, QWidget* parent = nullptr);

    // Layers are drawn in the order added, after the waypoints; the widget does not own them.
    void addLayer(TrackPlotLayer* layer);
    TrackProjection projection() const;

    // The zoom of the map or of the picture, keeping the middle of the plot in place.
    void zoom(bool zoomIn, bool fine, bool imageFactor);
    // Ctrl+F: registers the picture where it is shown, or removes its registration.
    void registerImage(UserInterface& ui);

protected:
    bool hasContent() const override;
    const char* emptyText() const override;
    void paintBackground(QPainter& painter, const QRect& area) override;
    void paintOverlay(QPainter& painter, const QRect& area) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Layers first; true when one of them took the event.
    template <typename Handler>
    bool offerToLayers(Handler handler);
    void shiftMap(double dx, double dy);

    std::vector<TrackPlotLayer*> layers_;
    QPoint dragAnchor_{-1, -1};
};

// The status text of a position: degrees, minutes and seconds of latitude and longitude.
QString positionText(double latitude, double longitude);

}  // namespace velarun
