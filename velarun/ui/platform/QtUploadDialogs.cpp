/*
 * Shows the upload's login and preview questions as modal dialogs over the parent window, and its
 * busy state as the wait cursor. Each dialog runs under a NormalCursor, so it is answered with the
 * arrow even while the wait cursor is set.
 */
#include "velarun/ui/platform/QtUploadDialogs.h"

#include <QApplication>
#include <QCursor>

#include "velarun/ui/dialogs/ResultsPreviewDialog.h"
#include "velarun/ui/dialogs/UploadLoginDialog.h"

namespace velarun::ui {

namespace {

// A dialog is answered with the normal cursor, also while the upload shows the wait cursor.
class NormalCursor {
public:
    // Only with an override already active is an arrow pushed on top; the destructor pops it on
    // every return path, leaving the wait cursor as before.
    NormalCursor() : busy_(QApplication::overrideCursor() != nullptr) {
        if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor() {
        if (busy_) QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool busy_;
};

}  // namespace

std::optional<UploadLogin> QtUploadDialogs::editLogin(const UploadLogin& current) {
    NormalCursor cursor;
    UploadLoginDialog dialog(QString::fromStdString(current.login), QString::fromStdString(current.password),
                             parent_);
    // Cancelling gives no login, so the caller keeps the current one.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return UploadLogin{dialog.login().toStdString(), dialog.password().toStdString()};
}

bool QtUploadDialogs::confirmPreview(const std::string& preview) {
    NormalCursor cursor;
    ResultsPreviewDialog dialog(QString::fromStdString(preview), parent_);
    return dialog.exec() == QDialog::Accepted;
}

void QtUploadDialogs::setBusy(bool busy) {
    // Each busy true pushes a wait cursor and each false pops one, so calls must come in pairs.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace velarun::ui
