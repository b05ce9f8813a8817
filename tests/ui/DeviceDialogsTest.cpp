// The "NMEA Log" and "MTK Set-Up" dialogs against simulated devices on pseudo-terminals.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "MtkLoggerSim.h"
#include "NmeaReceiverSim.h"
#include "support/MtkTestTimings.h"
#include "support/NmeaLines.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/model/AppSettings.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/dialogs/MtkSetupDialog.h"
#include "velarun/ui/dialogs/NmeaLogDialog.h"
#include "velarun/ui/platform/QtUserInterface.h"

namespace velarun {

namespace {

// Drops any trailing \n and \r, so the simulator gets bare sentences.
std::string withoutLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

class DeviceDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void nmeaLogShowsTheStreamAndQuitEndsTheLink() {
        std::vector<std::string> sentences;
        // Three epochs, s = 0 to 2, each an RMC with speed 10 + s followed by a GGA, so the last
        // time is 090002.000 and the highest speed 12.00.
        for (int s = 0; s < 3; ++s) {
            sentences.push_back(withoutLineEnd(testing::rmc(9, 0, s, 10.0 + s)));
            sentences.push_back(withoutLineEnd(testing::gga(9, 0, s)));
        }
        sim::NmeaReceiverSim receiver(sentences, {});
        testing::ScriptedUserInterface ui;
        testing::TempDir dir;
        int comPort = 1;
        // The dialog is offered the simulated port as its only entry and the temp directory as its
        // folder.
        NmeaLogDialog dialog(ui, {{"ttySIM0", receiver.DevicePath(), "simulated"}}, comPort, dir.path(""));
        dialog.show();
        auto* start = dialog.findChild<QPushButton*>("start");
        auto* record = dialog.findChild<QPushButton*>("record");
        QVERIFY(start && record);
        QCOMPARE(start->text(), QString("Start"));
        // Recording stays disabled until Start has been pressed, and Start then turns into Reset.
        QVERIFY(!record->isEnabled());
        start->click();
        QCOMPARE(start->text(), QString("Reset"));
        QVERIFY(record->isEnabled());
        // The receiver starts sending only after the link has been opened by Start.
        receiver.Resume();
        // The labels change as data arrives, so this polls the event loop until the last epoch's
        // time shows.
        QTRY_COMPARE(dialog.findChild<QLabel*>("Time")->text(), QString("090002.000"));
        QCOMPARE(dialog.findChild<QLabel*>("Max")->text(), QString("12.00"));
        // The fix-data sentence of the last epoch follows its RMC: wait for it too.
        QTRY_COMPARE(dialog.findChild<QLabel*>("Fix")->text(), QString("valid"));
        // Rejecting the dialog must stop the reader and close the port, which the next two checks
        // confirm.
        dialog.reject();
        QVERIFY(!dialog.logger().link().readerRunning());
        QVERIFY(!dialog.logger().link().portOpen());
        QVERIFY(ui.messages.empty());
    }

    // Opens the main window with no document at all to show that the NMEA log command needs none.
    void logNmeaDataOpensTheDialogWithoutADocument() {
        AppSettings app;
        ui::QtUserInterface qtUi(nullptr);
        ui::MainWindow window(app, qtUi);
        auto* action = window.findChild<QAction*>("&Log NMEA Data...");
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(action->isEnabled());
        QString caption;
        // trigger() blocks in the modal dialog's loop, so this zero-delay timer runs inside it; it
        // records the title and closes the dialog to let trigger return. With no modal widget,
        // caption stays empty and the compare fails.
        QTimer::singleShot(0, [&caption] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                caption = dialog->windowTitle();
                dialog->close();
            }
        });
        action->trigger();
        QCOMPARE(caption, QString("NMEA Log"));
    }

    void mtkSetUpShowsAndChangesTheSettings() {
        // A memory of 100 bytes, which the dialog reports as bytes used.
        sim::MtkLoggerSim logger(std::string(100, '\x02'));
        testing::ScriptedUserInterface ui;
        MtkSetupDialog dialog(ui, testing::fastMtkTimings());
        QVERIFY(dialog.Connect(logger.DevicePath()));
        QCOMPARE(dialog.findChild<QLabel*>("Bytes Used")->text(), QString("100"));
        auto* logTime = dialog.findChild<QComboBox*>("Log Time");
        QCOMPARE(logTime->currentText(), QString("5s"));
        // setCurrentIndex does not emit activated, so the signal is sent by hand to run the
        // dialog's handler. Index 5 leaves the logger's interval at 10, and the box then reads
        // "1s".
        logTime->setCurrentIndex(5);
        emit logTime->activated(5);
        QCOMPARE(logger.Settings().logInterval, 10);
        QCOMPARE(logTime->currentText(), QString("1s"));
        dialog.accept();
        QVERIFY(ui.messages.empty());

        // A logger that never answers: Connect must fail with exactly one message.
        sim::MtkLoggerSim silent{""};
        silent.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.silent = true; });
        MtkSetupDialog none(ui, testing::fastMtkTimings());
        QVERIFY(!none.Connect(silent.DevicePath()));
        QCOMPARE(ui.messages.size(), std::size_t{1});
    }
};

}  // namespace velarun

QTEST_MAIN(velarun::DeviceDialogsTest)
#include "DeviceDialogsTest.moc"
