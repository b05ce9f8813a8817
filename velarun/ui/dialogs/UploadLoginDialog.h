#pragma once

#include <QDialog>

class QLineEdit;

namespace velarun::ui {

// The e-mail address and password the ranking services know the user by. The password is
// shown as dots and never leaves the dialog but through password().
class UploadLoginDialog : public QDialog {
    Q_OBJECT
public:
    UploadLoginDialog(const QString& login, const QString& password, QWidget* parent = nullptr);

    QString login() const;
    QString password() const;

private:
    QLineEdit* login_;
    QLineEdit* password_;
};

}  // namespace velarun::ui
