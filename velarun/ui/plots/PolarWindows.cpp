/*
 * Builds the two non-modal diagram dialogs. PolarWindow keeps its own PolarData, rebuilds it from
 * the hub's session on analysed, and on overlayChanged updates only its current-point fields.
 * Arrow presses turn the kept wind, and showTexts rewrites both read-only fields and repaints
 * after each change. SatelliteWindow chooses between the polar and time painters with two radio
 * buttons and repaints on the hub's overlay and background signals. Both draw through DiagramArea,
 * which hands each paint event to a callback with the widget's rectangle.
 */
#include "velarun/ui/plots/PolarWindows.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/ui/plots/PlotTexts.h"
#include "velarun/ui/plots/PolarPainter.h"

namespace velarun {

namespace texts = plot_texts;

namespace {


// A spin box of which only the arrows count: each press is handed on as a step.
class ArrowSpin : public QSpinBox {
public:
    ArrowSpin(std::function<void(int)> stepped, QWidget* parent) : QSpinBox(parent), stepped_(std::move(stepped)) {}
    // The value never changes; the callback receives the step count instead.
    void stepBy(int steps) override { stepped_(steps); }

protected:
    // Both arrows always stay enabled, since the value never reaches a limit.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(int)> stepped_;
};

}  // namespace

bool canShowPolar(const Session& session) { return session.pointCount() >= 2; }

// Needs at least two points and at least one file whose gsvMask is non-zero.
bool canShowSatellites(const Session& session) {
    if (session.pointCount() < 2) return false;
    for (const FileDataFlags& flags : session.fileFlags)
        if (flags.gsvMask != 0) return true;
    return false;
}

DiagramArea::DiagramArea(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
    setMinimumSize(200, 200);
    // Qt then skips clearing the background, which is safe here only because the painters fill the
    // whole rectangle white themselves.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiagramArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_(painter, rect());
}

PolarWindow::PolarWindow(PlotHub& hub, QWidget* parent) : QDialog(parent), hub_(hub) {
    setWindowTitle(QString::fromLatin1(texts::kPolarCaption));
    setModal(false);
    wind_ = new QLineEdit(this);
    wind_->setReadOnly(true);
    // Only the arrows of the spin box are used: each press turns the wind by one degree.
    spin_ = new ArrowSpin([this](int steps) { turnWind(steps > 0 ? 1 : -1); }, this);
    // As wide as the widget is tall, so little more than the arrows shows.
    spin_->setFixedWidth(spin_->sizeHint().height());
    upDown_ = new QLineEdit(this);
    upDown_->setReadOnly(true);
    // Sized to fit a wide sample of the up/down text, plus 12 pixels.
    upDown_->setMinimumWidth(upDown_->fontMetrics().horizontalAdvance(QStringLiteral("180\u00B0 -00.0 / 00.0")) + 12);
    north_ = new QCheckBox(QString::fromLatin1(texts::kNorthUp), this);
    north_->setChecked(true);
    area_ = new DiagramArea(
        [this](QPainter& painter, const QRect& area) {
            // unitFactor is read at each paint, so a unit change shows on the next repaint of the
            // same data.
            paintSpeedPolar(painter, area, data_, hub_.session().analysis.unitFactor, northUp_);
        },
        this);
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QString::fromUtf8(texts::kWindLabel), this));
    controls->addWidget(wind_);
    controls->addWidget(spin_);
    controls->addWidget(new QLabel(QString::fromUtf8(texts::kUpDownLabel), this));
    controls->addWidget(upDown_);
    controls->addWidget(north_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(area_, 1);
    resize(420, 480);

    connect(north_, &QCheckBox::toggled, this, &PolarWindow::setNorthUp);
    // overlayChanged keeps the wind, including one turned with the arrows; analysed rebuilds
    // everything and resets the wind to the estimate.
    connect(&hub_, &PlotHub::overlayChanged, this, [this] { refresh(false); });
    connect(&hub_, &PlotHub::analysed, this, [this] { refresh(true); });
    refresh(true);
}

void PolarWindow::refresh(bool prepareAgain) {
    if (prepareAgain) {
        data_ = preparePolarData(hub_.session());
    } else {
        // Only the current point moved: its velocity is read again, the wind set stays.
        const PolarData fresh = preparePolarData(hub_.session());
        data_.hasCurrent = fresh.hasCurrent;
        data_.current = fresh.current;
        data_.currentSpeed = fresh.currentSpeed;
    }
    showTexts();
}

void PolarWindow::turnWind(int degrees) {
    // The double modulo wraps both ways: 0 turned by -1 gives 359, and 359 turned by +1 gives 0.
    data_.windDirection = ((data_.windDirection + degrees) % 360 + 360) % 360;
    showTexts();
}

void PolarWindow::setNorthUp(bool northUp) {
    northUp_ = northUp;
    // The box is set only when it differs, so a call from its own toggled signal does not loop,
    // while a call from elsewhere still updates it.
    if (north_->isChecked() != northUp) north_->setChecked(northUp);
    area_->update();
}

void PolarWindow::showTexts() {
    const CourseAgainstWind course = courseAgainstWind(data_);
    wind_->setText(QString::fromStdString(format(texts::kWindText, data_.windDirection % 360)));
    upDown_->setText(QString::fromUtf8(
        format(texts::kUpDownText, course.angleToWind, course.upDown / kKmhPerKnot, course.speed / kKmhPerKnot).c_str()));
    area_->update();
}

SatelliteWindow::SatelliteWindow(PlotHub& hub, QWidget* parent) : QDialog(parent), hub_(hub) {
    setWindowTitle(QString::fromLatin1(texts::kSatelliteCaption));
    setModal(false);
    polar_ = new QRadioButton(QString::fromLatin1(texts::kSatellitePolar), this);
    timeButton_ = new QRadioButton(QString::fromLatin1(texts::kSatelliteTime), this);
    polar_->setChecked(true);
    area_ = new DiagramArea(
        [this](QPainter& painter, const QRect& area) {
            // time_ is read at each paint, so switching diagrams only needs a repaint.
            if (time_) paintSatelliteTime(painter, area, hub_.session());
            else paintSatellitePolar(painter, area, hub_.session());
        },
        this);
    auto* choice = new QHBoxLayout;
    choice->addWidget(polar_);
    choice->addWidget(timeButton_);
    choice->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(area_, 1);
    resize(460, 480);
    // Only the time button is connected: the two radio buttons are exclusive, so its toggled
    // signal fires on either choice.
    connect(timeButton_, &QRadioButton::toggled, this, &SatelliteWindow::showTimeDiagram);
    connect(&hub_, &PlotHub::overlayChanged, area_, qOverload<>(&QWidget::update));
    connect(&hub_, &PlotHub::backgroundChanged, area_, qOverload<>(&QWidget::update));
}

void SatelliteWindow::showTimeDiagram(bool time) {
    time_ = time;
    // Checks the matching button only when the state differs, so the toggled signal does not go
    // round a second time.
    if (timeButton_->isChecked() != time) (time ? timeButton_ : polar_)->setChecked(true);
    area_->update();
}

}  // namespace velarun
