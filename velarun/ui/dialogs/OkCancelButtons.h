#pragma once

class QDialog;
class QDialogButtonBox;
class QFormLayout;

namespace velarun {

// "OK" and "Cancel" buttons that accept and reject the dialog.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// Lays the dialog out as the form above its OK and Cancel buttons.
void layOutFormWithOkCancel(QDialog* dialog, QFormLayout* form);

}  // namespace velarun
