#pragma once

#include <QDialog>

#include "velarun/ui/plots/PlotHub.h"
#include "velarun/ui/plots/PolarData.h"

class QLineEdit;
class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace velarun {

// The drawing area of a diagram window: paints with the given routine on every repaint.
class DiagramArea : public QWidget {
    Q_OBJECT
public:
    explicit DiagramArea(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&, const QRect&)> paint_;
};

// "Speed Polar Diagram": the highest speed in every direction, the estimated wind (turned by the
// spin button) and the current point's velocity made good.
class PolarWindow : public QDialog {
    Q_OBJECT
public:
    explicit PolarWindow(PlotHub& hub, QWidget* parent = nullptr);
    // Prepares the data again when the document was analysed since, then refreshes.
    void refresh(bool prepareAgain);
    const PolarData& data() const { return data_; }
    void turnWind(int degrees);
    void setNorthUp(bool northUp);

private:
    void showTexts();

    PlotHub& hub_;
    PolarData data_;
    bool northUp_ = true;
    QLineEdit* wind_;
    QLineEdit* upDown_;
    QCheckBox* north_;
    QSpinBox* spin_;
    DiagramArea* area_;
};

// "Satellite Polar / Time Diagram".
class SatelliteWindow : public QDialog {
    Q_OBJECT
public:
    explicit SatelliteWindow(PlotHub& hub, QWidget* parent = nullptr);
    void showTimeDiagram(bool time);

private:
    PlotHub& hub_;
    bool time_ = false;
    QRadioButton* polar_;
    QRadioButton* timeButton_;
    DiagramArea* area_;
};

// Both windows need at least 2 points; the satellite one needs satellites in view as well.
bool canShowPolar(const Session& session);
bool canShowSatellites(const Session& session);

}  // namespace velarun
