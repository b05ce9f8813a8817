/*
 * Builds the "Filter Settings" form from a FilterValues copy and reads the edited values back.
 * Every number sits in a spin box whose text cannot be typed over; two of them hold tenths and
 * show one decimal. Which boxes and radio buttons are enabled depends on the session's files, and
 * disabled widgets still hold and return their loaded value. values() starts from the copy kept at
 * construction and overwrites each of its fields from its widget.
 */
#include "velarun/ui/dialogs/FilterDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "velarun/model/Format.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/dialogs/OkCancelButtons.h"

namespace velarun::ui {

namespace {

// Values change only through the spin buttons: the text cannot be typed over.
class SpinOnlyBox : public QSpinBox {
public:
    SpinOnlyBox() { lineEdit()->setReadOnly(true); }
};

// Shows a value kept in tenths as "%.1f" of value x 0.1.
class TenthsSpinBox : public SpinOnlyBox {
public:
protected:
    QString textFromValue(int value) const override {
        return QString::fromStdString(format("%.1f", value * 0.1));
    }
    // Rounds to the nearest tenth for the positive values these boxes hold: "2.5" gives 25.5,
    // truncated to 25, so a stored 25 shows and reads back unchanged.
    int valueFromText(const QString& text) const override { return static_cast<int>(text.toDouble() * 10.0 + 0.5); }
};

// True when at least one file has the flag passed as a member pointer, e.g.
// &FileDataFlags::hasHdop; false for a session with no files.
bool anyFile(const Session& session, bool FileDataFlags::*flag) {
    for (const FileDataFlags& flags : session.fileFlags)
        if (flags.*flag) return true;
    return false;
}

// True when any file has a nonzero GSA, GSV or GGA mask; false with no files.
bool hasSatelliteCounts(const Session& session) {
    for (const FileDataFlags& flags : session.fileFlags)
        if (flags.gsaMask != 0 || flags.gsvMask != 0 || flags.ggaMask != 0) return true;
    return false;
}

}  // namespace

QSpinBox* FilterDialog::spin(const char* name, int value, int low, int high, bool tenths) {
    QSpinBox* box = tenths ? new TenthsSpinBox : new SpinOnlyBox;
    box->setObjectName(name);
    // The range is set before the value because setValue clamps to the current range, and the
    // default range would first cut a stored 400 down to 99. A stored value outside low..high is
    // shown clamped, e.g. maxHdop 0 becomes 1.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

FilterDialog::FilterDialog(const FilterValues& values, const Session& session, QWidget* parent)
    : QDialog(parent), initial_(values) {
    setWindowTitle(texts::kFilterCaption);
    minRead_ = spin("minRead", values.minReadKnots, 0, 30);
    minAnalysis_ = spin("minAnalysis", values.minAnalysisKnots, 0, 30);
    maxSpeedError_ = spin("maxSpeedError", values.maxSpeedErrorTenths, 1, 50, true);
    maxAccel_ = spin("maxAccel", values.maxAccelTenths, 1, 400, true);
    maxHdop_ = spin("maxHdop", values.maxHdop, 1, 20);
    minSats_ = spin("minSats", values.minSats, 3, 20);
    alphaRadius_ = spin("alphaRadius", values.alphaRadius, 10, 100);
    rankingAverages_ = spin("rankingAverages", values.rankingAverages, 1, 5);
    splitHours_ = spin("splitHours", values.splitHours, 0, 23);

    // The speed error and acceleration limits can be edited only with exactly one file; the
    // satellite and HDoP limits only when some file carries that data.
    const bool oneFile = session.fileCount == 1;
    maxSpeedError_->setEnabled(oneFile);
    maxAccel_->setEnabled(oneFile);
    minSats_->setEnabled(hasSatelliteCounts(session));
    maxHdop_->setEnabled(anyFile(session, &FileDataFlags::hasHdop));

    // Radio button order of the dialog: "U112" (0), "U111" (2), "U106" (1).
    doppler_ = new QButtonGroup(this);
    auto* dopplerRow = new QHBoxLayout;
    // Button ids are the variant numbers, not the positions, so checkedId returns the variant
    // directly.
    for (auto [text, variant] : {std::pair{"U112", 0}, std::pair{"U111", 2}, std::pair{"U106", 1}}) {
        auto* button = new QRadioButton(text);
        button->setObjectName(text);
        button->setEnabled(session.uBloxSource);
        doppler_->addButton(button, variant);
        dopplerRow->addWidget(button);
    }
    (doppler_->button(values.dopplerVariant) ? doppler_->button(values.dopplerVariant) : doppler_->button(0))
        ->setChecked(true);

    errors_ = new QButtonGroup(this);
    auto* errorRow = new QHBoxLayout;
    for (auto [text, gaussian] : {std::pair{"Average", 0}, std::pair{"Gaussian", 1}}) {
        auto* button = new QRadioButton(text);
        button->setObjectName(text);
        errors_->addButton(button, gaussian);
        errorRow->addWidget(button);
    }
    // Id 1 means Gaussian, so the bool maps straight to a button id.
    errors_->button(values.gaussianErrors ? 1 : 0)->setChecked(true);

    integration_ = new QComboBox;
    integration_->setObjectName("integration");
    integration_->addItems({"rectangular integration", "trapezoidal integration (2/10/20s Doppler)",
                            "quadratic integration (2/10/20s Doppler)", "cubic spline integration (10/20s Doppler)"});
    // The stored mode is the list position; the default 3 selects cubic spline integration.
    integration_->setCurrentIndex(values.integrationMode);

    auto* form = new QFormLayout;
    form->addRow("minimum read speed [knots]:", minRead_);
    form->addRow("minimum speed [knots]:", minAnalysis_);
    form->addRow("maximum speed error [knots]:", maxSpeedError_);
    form->addRow(QString::fromUtf8("maximum acceleration [m/s\xC2\xB2]:"), maxAccel_);
    form->addRow("maximum HDoP:", maxHdop_);
    form->addRow("minimum number of satellites:", minSats_);
    form->addRow("Alpha radius [m]:", alphaRadius_);
    form->addRow("UBX_Doppler:", dopplerRow);
    form->addRow("error propagation:", errorRow);
    form->addRow(integration_);
    form->addRow("number of averages for ranking:", rankingAverages_);
    form->addRow("split file into segments [h]", splitHours_);

    layOutFormWithOkCancel(this, form);
}

FilterValues FilterDialog::values() const {
    FilterValues values = initial_;
    values.minReadKnots = minRead_->value();
    values.minAnalysisKnots = minAnalysis_->value();
    values.maxSpeedErrorTenths = maxSpeedError_->value();
    values.maxAccelTenths = maxAccel_->value();
    values.maxHdop = maxHdop_->value();
    values.minSats = minSats_->value();
    values.alphaRadius = alphaRadius_->value();
    values.rankingAverages = rankingAverages_->value();
    values.splitHours = splitHours_->value();
    // checkedId is -1 when no button is checked, and that case is stored as variant 0.
    values.dopplerVariant = doppler_->checkedId() < 0 ? 0 : doppler_->checkedId();
    values.gaussianErrors = errors_->checkedId() == 1;
    values.integrationMode = integration_->currentIndex();
    return values;
}

}  // namespace velarun::ui
