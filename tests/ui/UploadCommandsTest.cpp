/*
 * Builds a main window with upload commands whose settings, secret store and HTTP client point at
 * a local server, then drives each command through its modal dialogs. Rig owns these pieces.
 * whenModal queues clicks that fire once each dialog is up, because triggering an action blocks
 * inside that dialog's event loop. The cases check the File menu entries and when they are
 * enabled, and a full send covering login, preview, posted body, messages and stored password.
 * They also check that setting the login asks even when one is stored.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ScriptedQtUserInterface.h"
#include "support/LocalHttpServer.h"
#include "support/MemorySecretStore.h"
#include "support/MemorySettingsStore.h"
#include "support/NmeaLines.h"
#include "support/TempDir.h"
#include "velarun/system/CurlHttpClient.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/app/UploadCommands.h"
#include "velarun/ui/document/Document.h"

using namespace velarun;

namespace {

// A person who records the pages the program would open instead of opening them.
class RecordingUserInterface : public testing::ScriptedQtUserInterface {
public:
    // Each page the commands would open externally, in call order.
    std::vector<std::string> opened;
    bool openExternally(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
};

// Clicks a button of the modal dialog that has it once that dialog is shown, after `prepare`.
void whenModal(const char* button, const std::function<void(QWidget*)>& prepare = {}, int triesLeft = 250) {
    // Polls every 20 ms. With the default 250 tries a dialog has about five seconds to appear;
    // after that QVERIFY2 fails and the retries stop.
    QTimer::singleShot(20, [button, prepare, triesLeft] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* b = dialog != nullptr ? dialog->findChild<QPushButton*>(button) : nullptr;
        if (b == nullptr || !dialog->isVisible()) {
            QVERIFY2(triesLeft > 0, button);
            whenModal(button, prepare, triesLeft - 1);
            return;
        }
        // prepare fills the dialog's fields before the click, so the command reads back what was
        // entered.
        if (prepare) prepare(dialog);
        b->click();
    });
}

// Members are built in declaration order: window needs app and ui above it, and the stores exist
// before the constructor body hands them on.
struct Rig {
    testing::LocalHttpServer server;
    testing::TempDir dir;
    RecordingUserInterface ui;
    AppSettings app;
    // Raw pointers are kept so the test can seed and read the stores after unique_ptr passes their
    // ownership to UploadBackends.
    testing::MemorySettingsStore* settings = new testing::MemorySettingsStore;
    testing::MemorySecretStore* keychain = new testing::MemorySecretStore;
    ui::MainWindow window{app, ui};
    ui::UploadCommands* commands = nullptr;

    Rig() {
        // Set before UploadCommands is built, so uploads go to the local server.
        settings->values["speedsurfinghost"] = server.base();
        commands = new ui::UploadCommands(
            window, ui::UploadBackends{std::unique_ptr<SettingsStore>(settings), std::unique_ptr<SecretStore>(keychain),
                                       std::make_unique<CurlHttpClient>()});
    }

    bool openRide() {
        std::string text;
        // s runs from 0 to 120, giving 121 lines; s/60 and s%60 split it, so s = 75 gives 1 and
        // 15.
        for (int s = 0; s <= 120; ++s) text += testing::rmc(10, s / 60, s % 60, 20);
        return window.openFiles({dir.write("ride.nmea", text)});
    }
};

}  // namespace

class UploadCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void commandsStandInTheFileMenuAndNeedOneDataSet() {
        Rig rig;
        QStringList captions;
        for (QAction* action : rig.window.menu(ui::MainWindow::Menu::File)->actions()) captions << action->text();
        const QStringList expected{"Set E-Mail-Address and Password...", "Send Results to GPSSpeedSurfing...",
                                   "Send Results to GPSKiteSurfing...", "Send Results to GPSIceSailing...",
                                   "Send Results to Custom Website...", "Send Results to SpeedLeagueNorth...",
                                   "Send Results to SpeedLeagueIsland..."};
        // The upload entries must form one consecutive block below the menu's first entry; first >
        // 0 rejects both a missing caption (-1) and position 0.
        const qsizetype first = captions.indexOf(expected.front());
        QVERIFY(first > 0);
        QCOMPARE(captions.mid(first, expected.size()), expected);
        QCOMPARE(captions.back(), QString("E&xit"));
        QAction* speedSurfing = rig.commands->action(UploadTarget::SpeedSurfing);
        QCOMPARE(speedSurfing->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
        // The commands stay disabled until a data set is open; opening the ride enables them.
        QVERIFY(!speedSurfing->isEnabled());
        QVERIFY(rig.openRide());
        for (UploadTarget target : {UploadTarget::SpeedSurfing, UploadTarget::LeagueNorth})
            QVERIFY(rig.commands->action(target)->isEnabled());
    }

    void sendPostsAfterTheLoginAndThePreviewAndRestoresTheView() {
        Rig rig;
        rig.server.reply = "thanks";
        QVERIFY(rig.openRide());
        rig.window.activeDocument()->mutableSession().analysis.alphaRadius = 30;
        // Queued in dialog order: the login dialog comes first and is answered with ok, then the
        // preview is answered with send. Both are queued before trigger because trigger returns
        // only after both dialogs have closed.
        whenModal("ok", [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("login")->setText("rider@example.org");
            dialog->findChild<QLineEdit*>("password")->setText("pw&1");
        });
        whenModal("send");
        rig.commands->action(UploadTarget::SpeedSurfing)->trigger();
        const auto requests = rig.server.requests();
        QCOMPARE(requests.size(), std::size_t{1});
        // The login is percent-encoded ("@" becomes %40). The password is XML-escaped and then
        // percent-encoded, so "&" becomes "&amp;" and then "%26amp;".
        QVERIFY(requests[0].body.find("<userLogin>rider%40example.org</userLogin>\n    <userPass>pw%26amp;1</userPass>") !=
                std::string::npos);
        // Two messages: first the address that was posted to, then the server's reply as received.
        QCOMPARE(rig.ui.messages,
                 (std::vector<std::string>{"results uploaded to:\n" + rig.server.base() + "/autoupload.aspx", "thanks"}));
        QCOMPARE(rig.ui.opened, std::vector<std::string>{rig.server.base() + "/mygps.aspx?mnu=myuploads"});
        // The secret store keeps the password as typed, without the escaping used in the body.
        QCOMPARE(rig.keychain->secrets.at("VE3ZPassWord"), std::string("pw&1"));
        // The alphaRadius set before sending must come back unchanged after the upload.
        QCOMPARE(rig.window.activeDocument()->session().analysis.alphaRadius, 30.0);
    }

    void setLoginAsksEvenWhenALoginIsKnown() {
        Rig rig;
        rig.settings->values["VE3ZUserName"] = std::string("old@example.org");
        rig.keychain->secrets["VE3ZPassWord"] = "old";
        whenModal("ok", [](QWidget* dialog) {
            QCOMPARE(dialog->findChild<QLineEdit*>("login")->text(), QString("old@example.org"));
            dialog->findChild<QLineEdit*>("password")->setText("new");
        });
        // action(std::nullopt) is the login-only command; it opens the dialog prefilled with the
        // stored address.
        rig.commands->action(std::nullopt)->trigger();
        QCOMPARE(rig.keychain->secrets.at("VE3ZPassWord"), std::string("new"));
        // Setting the login by itself shows no message.
        QVERIFY(rig.ui.messages.empty());
    }
};

QTEST_MAIN(UploadCommandsTest)
#include "UploadCommandsTest.moc"
