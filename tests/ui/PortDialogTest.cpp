/*
 * Drives the port dialog through Qt Test with a PortChoice built from two serial ports, finding
 * its widgets by object name. The first case checks the opening state against the choice, then
 * clicks device buttons and switches to USB while watching the link label, the Setup button and
 * the choice's device type. The second case checks that Read hands the choice to the read callback
 * and accepts the dialog, and that Cancel rejects it without reading.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <string>
#include <vector>

#include "velarun/ui/dialogs/PortDialog.h"

using velarun::DeviceType;
using velarun::DownloadMode;
using velarun::PortChoice;
using velarun::ui::PortDialog;

namespace {

// Records the messages; nothing else is asked of it here.
class Messages : public velarun::UserInterface {
public:
    std::vector<std::string> shown;
    void showMessage(const std::string& text) override { shown.push_back(text); }
    bool askYesNo(const std::string&) override { return false; }
    void setStatusText(const std::string&) override {}
    void showProgress(long long, long long) override {}
    std::vector<std::string> chooseFilesToOpen(const std::vector<velarun::FileType>&) override { return {}; }
    std::optional<velarun::ChosenFile> chooseFileToSave(const std::vector<velarun::FileType>&, int,
                                                        const std::string&) override {
        return std::nullopt;
    }
    bool openExternally(const std::string&) override { return false; }
};

// The dialog lists these after its own USB entry, so combo index 1 is ttyS0 and index 2 is
// ttyUSB0.
std::vector<serial::PortEntry> ports() { return {{"ttyS0", "/dev/ttyS0", ""}, {"ttyUSB0", "/dev/ttyUSB0", ""}}; }

template <typename W>
W* child(QWidget& dialog, const char* name) {
    W* widget = dialog.findChild<W*>(name);
    // qFatal aborts the whole run, so callers use the returned pointer without a null check.
    if (widget == nullptr) qFatal("no %s", name);
    return widget;
}

}  // namespace

class PortDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheChoiceAndFollowsTheClicks() {
        Messages ui;
        PortChoice choice(ports(), 1, DownloadMode::Trackpoints, [](bool) { return true; }, ui);
        int setUps = 0;
        // The read callback is left empty; the third argument counts how often Setup reaches the
        // caller.
        PortDialog dialog(choice, {}, [&setUps](PortChoice&) { ++setUps; });
        QCOMPARE(dialog.windowTitle(), QString("Select COM/USB-Port"));
        auto* port = child<QComboBox>(dialog, "port");
        QCOMPARE(port->count(), 3);
        QCOMPARE(port->itemText(0), QString("USB"));
        QCOMPARE(port->currentIndex(), 1);
        QVERIFY(child<QRadioButton>(dialog, "ov7090")->isChecked());
        QCOMPARE(child<QLabel>(dialog, "link")->text(), QString("OrvoSync"));
        QCOMPARE(child<QPushButton>(dialog, "read")->text(), QString("Read Trackpoints"));
        QVERIFY(child<QPushButton>(dialog, "read")->isDefault());
        // Setup stays greyed out while the first device button is checked; clicking "mtk" below
        // turns it on.
        QVERIFY(!child<QPushButton>(dialog, "setup")->isEnabled());

        child<QRadioButton>(dialog, "mtk")->click();
        QCOMPARE(child<QLabel>(dialog, "link")->text(), QString("115200,N,8,1"));
        QVERIFY(child<QPushButton>(dialog, "setup")->isEnabled());
        child<QPushButton>(dialog, "setup")->click();
        QCOMPARE(setUps, 1);

        // USB: Garmin, the other two closed.
        port->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so
        // the test emits it to run the dialog's handler.
        emit port->activated(0);
        QCOMPARE(choice.deviceType(), DeviceType::Garmin);
        QVERIFY(child<QRadioButton>(dialog, "garmin")->isChecked());
        QVERIFY(!child<QRadioButton>(dialog, "ov7090")->isEnabled());
        QVERIFY(!child<QRadioButton>(dialog, "mtk")->isEnabled());
        QCOMPARE(child<QLabel>(dialog, "link")->text(), QString("USB"));
    }

    void readRunsTheDownloadAndClosesWithOk() {
        Messages ui;
        // Index 2 is the second serial port; in waypoint mode the "mtk" button is also disabled,
        // as checked below.
        PortChoice choice(ports(), 2, DownloadMode::Waypoints, [](bool) { return true; }, ui);
        std::string readFrom;
        PortDialog dialog(choice, [&readFrom](PortChoice& c) {
            readFrom = c.devicePath();
            // A failed console download reported from inside the read callback is what leaves
            // Garmin checked afterwards.
            c.consoleDownloadFailed();
        });
        QCOMPARE(child<QPushButton>(dialog, "read")->text(), QString("Read Waypoints"));
        QVERIFY(!child<QRadioButton>(dialog, "mtk")->isEnabled());
        child<QPushButton>(dialog, "read")->click();
        QCOMPARE(readFrom, std::string("/dev/ttyUSB0"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // A failed console download leaves the dialog on Garmin.
        QVERIFY(child<QRadioButton>(dialog, "garmin")->isChecked());

        // The QFAIL callback proves that Cancel closes the dialog without starting a read.
        PortDialog cancelled(choice, [](PortChoice&) { QFAIL("read"); });
        child<QPushButton>(cancelled, "cancel")->click();
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(PortDialogTest)
#include "PortDialogTest.moc"
