#pragma once

#include <QDialog>

#include "velarun/ui/dialogs/FilterValues.h"

class QButtonGroup;
class QComboBox;
class QSpinBox;

namespace velarun::ui {

// "Filter Settings": every value changes only through its spin buttons, within its range;
// fields for data the files do not carry are disabled.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    FilterDialog(const FilterValues& values, const Session& session, QWidget* parent = nullptr);

    FilterValues values() const;

private:
    QSpinBox* spin(const char* name, int value, int low, int high, bool tenths = false);

    FilterValues initial_;
    QSpinBox* minRead_ = nullptr;
    QSpinBox* minAnalysis_ = nullptr;
    QSpinBox* maxSpeedError_ = nullptr;
    QSpinBox* maxAccel_ = nullptr;
    QSpinBox* maxHdop_ = nullptr;
    QSpinBox* minSats_ = nullptr;
    QSpinBox* alphaRadius_ = nullptr;
    QSpinBox* rankingAverages_ = nullptr;
    QSpinBox* splitHours_ = nullptr;
    QButtonGroup* doppler_ = nullptr;
    QButtonGroup* errors_ = nullptr;
    QComboBox* integration_ = nullptr;
};

}  // namespace velarun::ui
