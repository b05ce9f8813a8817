#pragma once

#include <QDialog>

#include "velarun/load/TimeLimits.h"

class QLineEdit;

namespace velarun::ui {

// "Enter Start- & Stop-Time": a date ddmmyy and two clock times hhmm.
class TimeLimitDialog : public QDialog {
    Q_OBJECT
public:
    explicit TimeLimitDialog(const TimeLimitEntry& preset, QWidget* parent = nullptr);

    TimeLimitEntry entry() const;

private:
    QLineEdit* date_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* stop_ = nullptr;
};

}  // namespace velarun::ui
