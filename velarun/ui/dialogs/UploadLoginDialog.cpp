/*
 * Asks for the upload login. Two line edits, prefilled with the given values, sit under their
 * labels above an OK/Cancel button box whose roles map to accept and reject. After exec(), login()
 * and password() read the fields back.
 */
#include "velarun/ui/dialogs/UploadLoginDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "velarun/ui/dialogs/UploadDialogTexts.h"

namespace velarun::ui {

using namespace upload_dialog_texts;

UploadLoginDialog::UploadLoginDialog(const QString& login, const QString& password, QWidget* parent)
    : QDialog(parent), login_(new QLineEdit(this)), password_(new QLineEdit(this)) {
    setWindowTitle(kLoginCaption);
    login_->setObjectName("login");
    password_->setObjectName("password");
    password_->setEchoMode(QLineEdit::Password);
    // Both fields cap input at kLoginMaxLength (199) characters. The cap is set before the
    // prefill, so a longer given value is cut to that length.
    for (QLineEdit* edit : {login_, password_}) edit->setMaxLength(kLoginMaxLength);
    // An empty value leaves its field blank as constructed.
    if (!login.isEmpty()) login_->setText(login);
    if (!password.isEmpty()) password_->setText(password);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(kOk, QDialogButtonBox::AcceptRole)->setObjectName("ok");
    buttons->addButton(kCancel, QDialogButtonBox::RejectRole)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kLoginLabel, this));
    layout->addWidget(login_);
    layout->addWidget(new QLabel(kPasswordLabel, this));
    layout->addWidget(password_);
    layout->addWidget(buttons);
}

QString UploadLoginDialog::login() const { return login_->text(); }

QString UploadLoginDialog::password() const { return password_->text(); }

}  // namespace velarun::ui
