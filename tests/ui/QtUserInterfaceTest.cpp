#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "support/TempDir.h"
#include "velarun/ui/platform/QtUserInterface.h"

using namespace velarun;
using namespace velarun::ui;

namespace {

// Acts on the first visible top-level widget of type W once one is up (polling the GUI thread).
template <typename W>
void whenVisible(std::function<void(W*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<W*>(widget); found != nullptr && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(found);
                return;
            }
        }
    });
    timer->start(20);
}

}  // namespace

class QtUserInterfaceTest : public QObject {
    Q_OBJECT

private slots:
    // The core asks while it loads on a worker thread: the box appears on the GUI thread with the
    // text as passed, and the worker gets the answer.
    void questionFromAWorkerIsAskedOnTheGuiThread() {
        QtUserInterface ui(nullptr);
        QString shown;
        bool onGuiThread = false;
        whenVisible<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            onGuiThread = box->thread() == QApplication::instance()->thread();
            box->button(QMessageBox::Yes)->click();
        });
        bool answer = false;
        QThread* worker = QThread::create([&] { answer = ui.askYesNo("average results from two GPS devices?"); });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
        delete worker;
        QVERIFY(answer);
        QVERIFY(onGuiThread);
        QCOMPARE(shown, QString("average results from two GPS devices?"));
    }

    // The type list becomes name filters; the type chosen in the dialog comes back by its index.
    // A logger's text beside the message that follows, as a worker shows them: the text window
    // stays up while the message is read and is gone once the worker closes it.
    void textWindowStaysBesideTheMessageUntilClosed() {
        QWidget owner;
        QtUserInterface ui(&owner);
        QString besideMessage;
        whenVisible<QMessageBox>([&](QMessageBox* box) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->windowTitle() == "Best Speed List")
                    besideMessage = widget->findChild<QPlainTextEdit*>()->toPlainText();
            box->button(QMessageBox::Ok)->click();
        });
        QThread* worker = QThread::create([&] {
            ui.showTextWindow("Best Speed List", "MAX 2S 31.2\nMAX 10S 30.1");
            ui.showMessage("best runs from Orvo-Speed-logger");
            ui.closeTextWindow();
        });
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
        delete worker;
        QCOMPARE(besideMessage, QString("MAX 2S 31.2\nMAX 10S 30.1"));
        QApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets()) QVERIFY(widget->windowTitle() != "Best Speed List");
    }

    void savedFileReturnsTheChosenType() {
        const std::vector<FileType> types{{"SBP-Files (*.sbp)", "*.sbp"},
                                          {"GPX-Files (*.gpx)", "*.gpx"},
                                          {"NMEA-Files (*.txt,*.nmea)", "*.txt;*.nmea"}};
        QCOMPARE(nameFilters(types).at(2), QString("NMEA-Files (*.txt,*.nmea) (*.txt *.nmea)"));

        testing::TempDir dir;
        const QString path = QString::fromStdString(dir.path("out.txt"));
        QtUserInterface ui(nullptr);
        whenVisible<QFileDialog>([&](QFileDialog* dialog) {
            dialog->selectNameFilter(nameFilters(types).at(2));
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        const auto chosen = ui.chooseFileToSave(types, 0, "track.sbp");
        QVERIFY(chosen.has_value());
        QCOMPARE(chosen->typeIndex, 2);
        QCOMPARE(QString::fromStdString(chosen->path), path);
    }
};

QTEST_MAIN(QtUserInterfaceTest)
#include "QtUserInterfaceTest.moc"
