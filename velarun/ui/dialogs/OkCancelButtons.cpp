/*
 * Builds the OK/Cancel button box wired to a dialog's accept and reject, and the
 * form-above-buttons layout used by simple settings dialogs.
 */
#include "velarun/ui/dialogs/OkCancelButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace velarun {

QDialogButtonBox* okCancelButtons(QDialog* dialog) {
    // Created without a parent; the box becomes the dialog's child once it is added to a layout on
    // that dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void layOutFormWithOkCancel(QDialog* dialog, QFormLayout* form) {
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(okCancelButtons(dialog));
}

}  // namespace velarun
