/*
 * Checks the login and preview dialogs of QtUploadDialogs, each run once to accept and once to
 * cancel. Each call opens a modal dialog and blocks, so whenModal queues the checks and clicks to
 * run inside that dialog's event loop.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "velarun/ui/platform/QtUploadDialogs.h"

using velarun::UploadLogin;
using velarun::ui::QtUploadDialogs;

namespace {

// Works on the modal dialog once it is shown.
void whenModal(const std::function<void(QWidget*)>& work) {
    // A zero-delay timer fires only after the blocking call below has started the dialog's event
    // loop, so activeModalWidget is that dialog by then.
    QTimer::singleShot(0, [work] {
        QWidget* dialog = QApplication::activeModalWidget();
        // A failing QVERIFY returns only from this lambda; the test then also fails on the call's
        // result.
        QVERIFY(dialog != nullptr);
        work(dialog);
    });
}

void click(QWidget* dialog, const char* button) {
    auto* b = dialog->findChild<QPushButton*>(button);
    QVERIFY(b != nullptr);
    b->click();
}

}  // namespace

class UploadDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void loginDialogShowsTheTextsAndReturnsWhatWasEntered() {
        QtUploadDialogs dialogs(nullptr);
        whenModal([](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("E-Mail-Address and Password for Upload"));
            auto* login = dialog->findChild<QLineEdit*>("login");
            auto* password = dialog->findChild<QLineEdit*>("password");
            QCOMPARE(login->text(), QString("old@example.org"));
            QCOMPARE(password->echoMode(), QLineEdit::Password);
            login->setText("new@example.org");
            // 250 characters are typed, but the dialog returns only the first 199.
            password->setText(QString(250, 'p'));
            click(dialog, "ok");
        });
        const auto entered = dialogs.editLogin(UploadLogin{"old@example.org", "old"});
        QVERIFY(entered.has_value());
        QCOMPARE(entered->login, std::string("new@example.org"));
        QCOMPARE(entered->password, std::string(199, 'p'));

        // Cancel yields no value, even for an empty login.
        whenModal([](QWidget* dialog) { click(dialog, "cancel"); });
        QVERIFY(!dialogs.editLogin(UploadLogin{}).has_value());
    }

    void previewShowsTheTextAndSendConfirms() {
        QtUploadDialogs dialogs(nullptr);
        const std::string preview = "-> https://x.example/autoupload.aspx\n\nDoppler speed\n";
        whenModal([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Results Preview"));
            auto* text = dialog->findChild<QPlainTextEdit*>("preview");
            QVERIFY(text->isReadOnly());
            QCOMPARE(text->toPlainText(), QString::fromStdString(preview));
            click(dialog, "send");
        });
        // Send confirms and Cancel refuses; the same preview text is used both times.
        QVERIFY(dialogs.confirmPreview(preview));
        whenModal([](QWidget* dialog) { click(dialog, "cancel"); });
        QVERIFY(!dialogs.confirmPreview(preview));
    }
};

QTEST_MAIN(UploadDialogsTest)
#include "UploadDialogsTest.moc"
