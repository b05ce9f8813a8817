/*
 * Shows a date and two clock times as zero-padded digit fields and hands them back as plain
 * integers. Validators limit each field to digits in range, and entry() reads the fields with
 * toInt.
 */
#include "velarun/ui/dialogs/TimeLimitDialog.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

#include "velarun/model/Format.h"
#include "velarun/ui/app/UiTexts.h"
#include "velarun/ui/dialogs/OkCancelButtons.h"

namespace velarun::ui {

namespace {

QLineEdit* numberField(const char* name, const std::string& text, int highest) {
    auto* field = new QLineEdit(QString::fromStdString(text));
    field->setObjectName(name);
    // The validator accepts whole numbers from 0 to highest only, so 999999 allows six digits and
    // 9999 allows four. It checks the range, not whether the digits form a date or time.
    field->setValidator(new QIntValidator(0, highest, field));
    return field;
}

}  // namespace

TimeLimitDialog::TimeLimitDialog(const TimeLimitEntry& preset, QWidget* parent) : QDialog(parent) {
    setWindowTitle(texts::kTimeLimitCaption);
    // Zero-padding shows a preset of 50723 as 050723 and a time of 930 as 0930.
    date_ = numberField("date", format("%06d", preset.ddmmyy), 999999);
    start_ = numberField("start", format("%04d", preset.startHhmm), 9999);
    stop_ = numberField("stop", format("%04d", preset.stopHhmm), 9999);
    auto* form = new QFormLayout;
    form->addRow("Date [ddmmyy]:", date_);
    form->addRow("Start-Time [hhmm]:", start_);
    form->addRow("Stop-Time [hhmm]:", stop_);
    layOutFormWithOkCancel(this, form);
}

TimeLimitEntry TimeLimitDialog::entry() const {
    // toInt drops the leading zeros, so 0930 comes back as 930; an empty field yields 0.
    return {date_->text().toInt(), start_->text().toInt(), stop_->text().toInt()};
}

}  // namespace velarun::ui
