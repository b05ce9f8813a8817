// The window's download commands, end to end against simulated devices on pseudo-terminals: the
// console tool's logger (with the real orvosync), a Garmin receiver and an MTK logger. The port
// and device are passed in where the port dialog would be; the dialog itself is driven once,
// for its "Set-Up" button.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "MtkLoggerSim.h"
#include "ScriptedQtUserInterface.h"
#include "SimulatedLogger.h"
#include "libs/binary/CompactRecord.h"
#include "support/GarminSimulator.h"
#include "support/MtkMemoryImage.h"
#include "support/MtkTestTimings.h"
#include "support/TempDir.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"
#include "velarun/ui/app/MainWindow.h"
#include "velarun/ui/app/PortDialogRunner.h"
#include "velarun/ui/dialogs/MtkSetupDialog.h"
#include "velarun/ui/dialogs/PortDialog.h"
#include "velarun/ui/dialogs/WaypointGatesDialog.h"
#include "velarun/ui/document/Document.h"
#include "velarun/ui/view/FormView.h"

using namespace velarun;
using namespace velarun::ui;

// Messages compared as lists show their texts when they differ.
namespace QTest {
// Specialises QTest's printer so that failed QCOMPARE calls on string vectors show {"a", "b"};
// QTest takes and frees the qstrdup copy.
template <>
char* toString(const std::vector<std::string>& texts) {
    QStringList quoted;
    for (const std::string& text : texts) quoted << "\"" + QString::fromStdString(text) + "\"";
    return qstrdup(("{" + quoted.join(", ") + "}").toUtf8().constData());
}
}  // namespace QTest

namespace {

namespace fs = std::filesystem;

// Actions are found by object names equal to their menu texts, '&' included.
const char* kDownloadTracks = "Download &Trackpoints from GPS...";
const char* kDownloadWaypoints = "Download &Waypoints from GPS...";

// Pictures for review, when a folder is named for them.
void grabForReview(QWidget* widget, const char* name) {
    // Screenshots are taken only when the environment variable names a folder; the processEvents
    // rounds let layout and painting settle before the grab.
    const QString folder = qEnvironmentVariable("VELARUN_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    widget->grab().save(QDir(folder).filePath(name));
}

// Runs `act` on the first visible top-level widget of type D once it is up (a dialog that first
// talks to its device shows a moment later).
template <typename D>
void whenShown(std::function<void(D*)> act, int triesLeft = 250) {
    // Tries every 20 ms, up to 250 times (about 5 s). act runs inside the timer, so it works while
    // the caller is blocked in a modal loop. After the last try the test is marked failed.
    QTimer::singleShot(20, [act, triesLeft] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<D*>(widget); dialog != nullptr && dialog->isVisible()) return act(dialog);
        if (triesLeft > 0) return whenShown<D>(act, triesLeft - 1);
        QFAIL("dialog not shown");
    });
}

// Garmin time of 2024-05-16 19:18:40 UTC, and a position step of 1 m northwards.
constexpr std::uint32_t kGarminStart = 0x40A91010;
// 1 m north is 1/111195 of a degree, and one degree is 2^31/180 semicircle units.
constexpr double kMetreNorth = 1.0 / 111195.0 * 2147483648.0 / 180.0;

// Two runs of 200 points northwards, a minute apart and side by side: 20 m/s, then 15 m/s.
std::vector<garminsim::LogEntry> garminLog() {
    // Track 1's points start 260 s after track 0's, so its first point comes 61 s after track 0's
    // last (second 199). Longitudes differ by 0x10000 per track, and the last argument marks each
    // track's first point.
    std::vector<garminsim::LogEntry> log;
    for (int track = 0; track < 2; ++track) {
        log.push_back(garminsim::Header(track == 0 ? "FIRST RUN" : "SECOND RUN"));
        const double metresPerSecond = track == 0 ? 20.0 : 15.0;
        for (int i = 0; i < 200; ++i)
            log.push_back(garminsim::Point(0x20000000 + static_cast<std::int32_t>(kMetreNorth * metresPerSecond * i),
                                           0x01000000 + track * 0x10000,
                                           kGarminStart + static_cast<std::uint32_t>(track * 260 + i), 1.0f, i == 0));
    }
    return log;
}

// Semicircles to degrees, with 2^31 units for 180°: 0x20000000 (2^29) gives 45°.
double semicircles(std::int32_t value) { return value * 180.0 / 2147483648.0; }

// Adds a fixed offset to the receiver's seconds and scales the sum to milliseconds.
std::int64_t garminTimeMs(std::uint32_t seconds) { return (631065600LL + seconds) * 1000; }

// 120 records 1 s apart; 1.8e-4° of latitude is about 20 m, matching the 72 km/h speed, and height
// cycles through 400 to 406.
std::vector<testing::MtkFixtureRecord> mtkRecords() {
    std::vector<testing::MtkFixtureRecord> records;
    for (int i = 0; i < 120; ++i) {
        testing::MtkFixtureRecord r;
        r.utc = 1717243200 + static_cast<std::uint32_t>(i);  // 2024-06-01 12:00:00
        r.latitude = 47.0 + i * 1.8e-4;
        r.longitude = 8.0 - i * 1e-5;
        r.height = 400.0f + static_cast<float>(i % 7);
        r.speed = 72.0f;
        records.push_back(r);
    }
    return records;
}

// The flags choose the fields each record carries, and records are written in order.
std::string mtkMemory() {
    using M = testing::MtkMemoryImage;
    M image(M::kUtc | M::kValid | M::kLat | M::kLon | M::kHeight | M::kSpeed);
    for (const testing::MtkFixtureRecord& r : mtkRecords()) image.record(r);
    return image.bytes();
}

// 40 records 1 s apart: millisecondOfMinute rises by 1000, latitude by 1800 e-7 degrees, and the
// speed is 2000 cm/s (20 m/s).
std::vector<CompactRecord> loggerRecords() {
    std::vector<CompactRecord> records;
    for (int i = 0; i < 40; ++i) {
        CompactRecord r;
        r.satellites = 8;
        r.hdopTimes5 = 5;
        r.packedDateTime = packCompactDateTime({2024, 6, 1, 12, 0, i});
        r.millisecondOfMinute = static_cast<std::uint16_t>(i * 1000);
        r.latitudeE7 = 520000000 + i * 1800;
        r.longitudeE7 = 45000000;
        r.speedCmPerS = 2000;
        records.push_back(r);
    }
    return records;
}

}  // namespace

// Each test gets fresh settings and a fresh window through init and cleanup; the temp folder and
// environment are set once for the whole case.
class DeviceDownloadsTest : public QObject {
    Q_OBJECT

    testing::ScriptedQtUserInterface* ui_ = nullptr;
    AppSettings app_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<testing::TempDir> dir_;

    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
    // Valid only while a document view is active.
    const Session& session() { return window_->activeView()->document().session(); }

    // The port dialog answered with this device on the given pseudo-terminal.
    void pick(const std::string& devicePath, DeviceType type) {
        // Replaces the port list with one simulated port and presets the dialog's answer, so no
        // port dialog is shown.
        DeviceAccess& access = window_->portDialogs().access();
        access.listPorts = [devicePath] { return std::vector<serial::PortEntry>{{"ttySIM0", devicePath, "simulated"}}; };
        access.pick = PortPick{1, type};
    }

private slots:
    // The environment must be set before any window exists so the downloads pick it up.
    void initTestCase() {
        // The tool's outputs and "MTKData.bin" go to the per-user data folder; the tool itself
        // is found on PATH.
        dir_ = std::make_unique<testing::TempDir>();
        ::setenv("XDG_DATA_HOME", dir_->path("data").c_str(), 1);
        // ORVOSYNC_PROGRAM is a build-time path to the tool; its folder is put first on PATH.
        const std::string toolFolder = fs::path(ORVOSYNC_PROGRAM).parent_path().string();
        ::setenv("PATH", (toolFolder + ":" + std::getenv("PATH")).c_str(), 1);
        ::setenv("ORVOSYNC_TIME_SCALE", "0.1", 1);
    }

    void init() {
        app_ = AppSettings{};
        // The interface is parented to the window below, so cleanup's reset also deletes it.
        ui_ = new testing::ScriptedQtUserInterface;
        window_ = std::make_unique<MainWindow>(app_, *ui_);
        ui_->setParent(window_.get());
        window_->resize(1280, 860);
        window_->show();
        DeviceAccess& access = window_->portDialogs().access();
        // Short device timings keep the silent and cancelled cases quick.
        access.garminTiming = {std::chrono::milliseconds(300), std::chrono::milliseconds(100), 3};
        access.mtkTimings = testing::fastMtkTimings();
    }

    void cleanup() { window_.reset(); }

    void commandsAndTheirKeys() {
        QCOMPARE(action(kDownloadTracks)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(action(kDownloadWaypoints)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
        // A track download opens a document of its own; waypoints go into the open one.
        QVERIFY(action(kDownloadTracks)->isEnabled());
        // Disabled here because no document is open yet.
        QVERIFY(!action(kDownloadWaypoints)->isEnabled());
    }

    void garminTrackDownloadOpensANewDocument() {
        garminsim::SerialReceiver receiver;
        receiver.Configure([](garminsim::Unit& unit) { unit.state.trackLog = garminLog(); });
        pick(receiver.DevicePath(), DeviceType::Garmin);
        // Answers the save dialog for the export offered after the download.
        ui_->fileToSave = ChosenFile{dir_->path("garmin.gpx"), 0};
        action(kDownloadTracks)->trigger();

        QCOMPARE(ui_->messages, std::vector<std::string>{});
        QCOMPARE(window_->views().size(), qsizetype{1});
        const Session& s = session();
        std::size_t n = 0;
        // Walks the simulated log, skipping headers, and checks each point in order; n ends as the
        // number of points.
        for (const garminsim::LogEntry& e : garminLog()) {
            if (e.header) continue;
            QVERIFY(n < s.pointCount());
            QCOMPARE(s.points[n].latitude, semicircles(e.latitude));
            QCOMPARE(s.points[n].longitude, semicircles(e.longitude));
            QCOMPARE(s.points[n].timeMs, garminTimeMs(e.seconds));
            ++n;
        }
        QCOMPARE(s.pointCount(), n);
        // Two tracks make two segments, both selected.
        QCOMPARE(s.segments.size(), std::size_t{2});
        QCOMPARE(s.selectedSegments, (std::vector<int>{0, 1}));
        QCOMPARE(s.filePaths, std::vector<std::string>{"Trailmaster ID272"});
        QCOMPARE(window_->findChild<QMdiSubWindow*>()->windowTitle(), QString("Trailmaster ID272"));
        // Analysed: the faster track's 20 m/s is 72 km/h over ten seconds.
        QVERIFY(std::fabs(s.results.bestRuns.at(8, 0).speed - 72.0) < 0.5);
        // The export offered at once wrote every point.
        std::ifstream saved(dir_->path("garmin.gpx"));
        const std::string gpx{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
        std::size_t written = 0;
        // Counts each "<trkpt" by searching again from one character past the last hit.
        for (std::size_t at = gpx.find("<trkpt"); at != std::string::npos; at = gpx.find("<trkpt", at + 1)) ++written;
        QCOMPARE(written, n);
        grabForReview(window_.get(), "download-garmin-window.png");
    }

    void mtkTrackDownloadEqualsTheLoggerMemory() {
        sim::MtkLoggerSim logger(mtkMemory());
        pick(logger.DevicePath(), DeviceType::Mtk);
        action(kDownloadTracks)->trigger();

        QCOMPARE(ui_->messages, std::vector<std::string>{});
        // The only question is whether to erase the logger's memory, and the scripted interface
        // answers it.
        QCOMPARE(ui_->questions, std::vector<std::string>{"erase flash memory?"});
        QCOMPARE(window_->views().size(), qsizetype{1});
        const std::vector<testing::MtkFixtureRecord> records = mtkRecords();
        const Session& s = session();
        QCOMPARE(s.pointCount(), records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            QCOMPARE(s.points[k].timeMs, std::int64_t{records[k].utc} * 1000);
            QCOMPARE(s.points[k].latitude, records[k].latitude);
            QCOMPARE(s.points[k].longitude, records[k].longitude);
            QCOMPARE(s.points[k].altitude, double{records[k].height});
        }
        QCOMPARE(s.selectedSegments.size(), s.segments.size());
        // The memory image is kept in the per-user data folder.
        std::ifstream image(dir_->path("data/velarun/MTKData.bin"), std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(image), std::istreambuf_iterator<char>()};
        QVERIFY(!kept.empty());
        // The kept image may be shorter than the logger's memory, but it must match its start.
        QVERIFY(kept == logger.Memory().substr(0, kept.size()));
    }

    void consoleToolTrackDownloadLoadsTheLoggerFile() {
        orvosim::SimulatedLogger logger;
        std::vector<std::uint8_t> bytes;
        // Records are encoded back to back at loggerStart, and writePosition points just past
        // them, so the logger reports exactly these bytes.
        for (const CompactRecord& r : loggerRecords()) {
            const CompactRecordBytes encoded = encodeCompactRecord(r);
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        }
        logger.Configure([&](orvosim::LoggerState& s, orvosim::Faults&) {
            s.memory.Write(s.loggerStart, bytes);
            s.writePosition = s.loggerStart + static_cast<std::uint32_t>(bytes.size());
        });
        pick(logger.DevicePath(), DeviceType::ConsoleTool);
        ui_->fileToSave = ChosenFile{dir_->path("logger.bin"), 0};
        action(kDownloadTracks)->trigger();

        // The download ends with exactly this one message.
        QCOMPARE(ui_->messages, std::vector<std::string>{"best runs from Orvo-Speed-logger"});
        QCOMPARE(window_->views().size(), qsizetype{1});
        const Session& s = session();
        // The document is named after the chosen save file.
        QCOMPARE(s.filePaths, std::vector<std::string>{dir_->path("logger.bin")});
        const std::vector<CompactRecord> records = loggerRecords();
        QCOMPARE(s.pointCount(), records.size());
        for (std::size_t k = 0; k < records.size(); ++k) {
            QCOMPARE(s.points[k].latitude, records[k].latitudeE7 * 1e-7);
            QCOMPARE(s.points[k].timeMs, utcSeconds(2024, 6, 1, 12, 0, static_cast<int>(k)) * 1000);
        }
        // The logger's best-speed list was shown beside the message and is gone with it.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY(!(widget->isVisible() && widget->windowTitle() == "Best Speed List"));
    }

    // A device that answers nothing: its messages, "Track-Start could not be found!", no document.
    void silentDevicesLeaveNoDocument() {
        garminsim::SerialReceiver receiver;
        receiver.Configure([](garminsim::Unit& unit) { unit.faults.silent = true; });
        sim::MtkLoggerSim logger(mtkMemory());
        logger.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.silent = true; });
        orvosim::SimulatedLogger orvo;
        orvo.Configure([](orvosim::LoggerState&, orvosim::Faults& f) { f.silent = true; });
        ui_->fileToSave = ChosenFile{dir_->path("silent.bin"), 0};
        struct Case {
            std::string devicePath;
            DeviceType type;
            std::vector<std::string> lastMessages;
            std::size_t messageCount;
        };
        // For each device, the total number of messages and the last few are checked; for the
        // console tool the first of its three is left unchecked.
        const Case cases[] = {
            {receiver.DevicePath(), DeviceType::Garmin,
             {"command not acknowledged", "Cannot Send Command_Data", "Track-Start could not be found!"}, 3},
            {logger.DevicePath(), DeviceType::Mtk,
             {"no MTK based GPS found! (turned off?)\nturn on and/or retry", "Track-Start could not be found!"}, 2},
            // The tool's own error first; the dialog then falls back to Garmin, which found nothing.
            {orvo.DevicePath(), DeviceType::ConsoleTool,
             {"switch Orvo on and activate OrvoSync-mode!", "Track-Start could not be found!"}, 3},
        };
        for (const Case& c : cases) {
            // Cleared per case so counts belong to one device.
            ui_->messages.clear();
            pick(c.devicePath, c.type);
            action(kDownloadTracks)->trigger();
            QCOMPARE(ui_->messages.size(), c.messageCount);
            // Slices the last lastMessages.size() entries for comparison.
            QCOMPARE(std::vector<std::string>(ui_->messages.end() - static_cast<long>(c.lastMessages.size()),
                                              ui_->messages.end()),
                     c.lastMessages);
            QCOMPARE(window_->views().size(), qsizetype{0});
        }
    }

    // Cancelled in the middle of the transfer: no message, no document, the port closed.
    void cancelledDownloadLeavesNoDocument() {
        sim::MtkLoggerSim logger(mtkMemory());
        // The 50 ms reply delay keeps the transfer running when the cancel arrives at 600 ms.
        logger.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.replyDelayMs = 50; });
        pick(logger.DevicePath(), DeviceType::Mtk);
        QTimer::singleShot(600, ui_, [this] { ui_->requestCancel(); });
        action(kDownloadTracks)->trigger();
        QCOMPARE(ui_->messages, std::vector<std::string>{});
        QVERIFY(ui_->questions.empty());  // no offer to erase a memory that was not read
        QCOMPARE(window_->views().size(), qsizetype{0});
    }

    void garminWaypointsThenTheGateChoice() {
        // Waypoints need an open document; VELARUN_SAMPLES is a build-time folder.
        QVERIFY(window_->openFiles({std::string(VELARUN_SAMPLES) + "/session.nmea"}));
        QVERIFY(action(kDownloadWaypoints)->isEnabled());
        garminsim::SerialReceiver receiver;
        const std::vector<garminsim::StoredWaypoint> stored{{"START", 0x25A00000, 0x03D00000, 1.0f},
                                                            {"FINISH", 0x25A01000, 0x03D00800, 2.0f}};
        receiver.Configure([&](garminsim::Unit& unit) { unit.state.waypoints = stored; });
        pick(receiver.DevicePath(), DeviceType::Garmin);
        int listed = 0;
        // Registered before trigger, which blocks in the gate dialog: row 0 becomes the start, row
        // 1 the finish, and the dialog is accepted.
        whenShown<WaypointGatesDialog>([&listed](WaypointGatesDialog* dialog) {
            auto* list = dialog->findChild<QListWidget*>("waypoints");
            listed = list->count();
            list->setCurrentRow(0);
            dialog->findChild<QPushButton*>("start")->click();
            list->setCurrentRow(1);
            dialog->findChild<QPushButton*>("finish")->click();
            dialog->accept();
        });
        action(kDownloadWaypoints)->trigger();

        QCOMPARE(ui_->messages, std::vector<std::string>{});
        QCOMPARE(listed, 2);
        const Session& s = session();
        QCOMPARE(s.waypoints.size(), stored.size());
        for (std::size_t k = 0; k < stored.size(); ++k) {
            // Names stand right-aligned in six characters, as the receiver's names are shown.
            QCOMPARE(s.waypoints[k].name, format("%6s", stored[k].name.c_str()));
            QCOMPARE(s.waypoints[k].latitude, semicircles(stored[k].latitude));
            QCOMPARE(s.waypoints[k].longitude, semicircles(stored[k].longitude));
        }
        // Two gate points, the second at FINISH's latitude.
        QCOMPARE(s.gates.gatePointCount, 2);
        QCOMPARE(s.gates.latitude[1], semicircles(stored[1].latitude));

        // A receiver without waypoints: the message, and the list stays empty.
        receiver.Configure([](garminsim::Unit& unit) { unit.state.waypoints.clear(); });
        action(kDownloadWaypoints)->trigger();
        QCOMPARE(ui_->messages, std::vector<std::string>{"no waypoints found!"});
        // The two waypoints read before are gone after this download.
        QVERIFY(session().waypoints.empty());
    }

    // The dialog itself: "Set-Up" opens the MTK logger's settings on the chosen port; cancelling
    // downloads nothing.
    void portDialogSetUpOpensTheMtkSettings() {
        sim::MtkLoggerSim logger(std::string(100, '\x02'));
        DeviceAccess& access = window_->portDialogs().access();
        // Only the port list is set, with no preset pick, so the real port dialog shows; comPort 1
        // preselects the simulated port.
        access.listPorts = [&logger] { return std::vector<serial::PortEntry>{{"ttySIM0", logger.DevicePath(), ""}}; };
        app_.comPort = 1;
        QString setUpTitle, bytesUsed;
        // The set-up handler is registered before clicking, since the click blocks in that dialog;
        // cancel then closes the port dialog. MemoryReads of 0 proves nothing was downloaded.
        whenShown<PortDialog>([&](PortDialog* dialog) {
            QCOMPARE(dialog->findChild<QComboBox*>("port")->currentText(), QString("ttySIM0"));
            dialog->findChild<QRadioButton*>("mtk")->click();
            grabForReview(dialog, "download-port-dialog.png");
            whenShown<MtkSetupDialog>([&](MtkSetupDialog* setUp) {
                setUpTitle = setUp->windowTitle();
                bytesUsed = setUp->findChild<QLabel*>("Bytes Used")->text();
                setUp->reject();
            });
            dialog->findChild<QPushButton*>("setup")->click();
            dialog->findChild<QPushButton*>("cancel")->click();
        });
        action(kDownloadTracks)->trigger();
        QCOMPARE(setUpTitle, QString("MTK Set-Up"));
        QCOMPARE(bytesUsed, QString("100"));
        QCOMPARE(ui_->messages, std::vector<std::string>{});
        QCOMPARE(window_->views().size(), qsizetype{0});
        QCOMPARE(logger.MemoryReads(), 0);
    }
};

// Creates a full application object, which the widgets need.
QTEST_MAIN(DeviceDownloadsTest)
#include "DeviceDownloadsTest.moc"
