// The port dialog's rules and the two download commands, run against the simulated Garmin
// receiver and the console tool's simulated logger.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SimulatedLogger.h"
#include "libs/binary/CompactRecord.h"
#include "support/Analysis.h"
#include "support/GarminSimulator.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/devices/DownloadCommands.h"
#include "velarun/platform/PosixProcessRunner.h"

namespace velarun {
namespace {

namespace fs = std::filesystem;
using testing::FakeClock;
using testing::ScriptedUserInterface;
using testing::TempDir;

// Each entry is a name, a device path and a description. USB takes index 0 of the dialog list, so
// these two become indices 1 and 2.
std::vector<serial::PortEntry> twoPorts() {
    return {{"ttyS0", "/dev/ttyS0", "16550A"}, {"ttyUSB0", "/dev/ttyUSB0", "cp210x"}};
}

// Collects the dialog's visible state so each step is checked in one comparison; the defaulted
// operator compares every member.
struct ChoiceView {
    int port;
    DeviceType type;
    bool console;
    bool mtk;
    bool setUp;
    std::string link;
    bool operator==(const ChoiceView&) const = default;
};

ChoiceView view(const PortChoice& c) {
    return {c.chosenPort(), c.deviceType(), c.consoleToolEnabled(), c.mtkEnabled(), c.setUpEnabled(), c.linkSettings()};
}

// PortChoice takes the port list, the remembered port index, the mode, a tool check and the UI.
// The tool check is called with false when the dialog opens, where a missing tool just means a
// fallback. It is called with true when the person picks the console tool, where it also tells
// them. Set-up is enabled only for Mtk, and each type shows its own link settings.
TEST(PortChoiceRules, OpeningAndEveryChoice) {
    ScriptedUserInterface ui;
    bool toolPresent = true;
    int toldMissing = 0;
    auto tool = [&](bool tell) {
        if (!toolPresent && tell) ++toldMissing;
        return toolPresent;
    };
    using T = DeviceType;

    // Index 2 is ttyUSB0 because USB takes index 0; with the tool present, the console tool is
    // preselected.
    PortChoice onCom(twoPorts(), 2, DownloadMode::Trackpoints, tool, ui);
    EXPECT_EQ(onCom.portNames(), (std::vector<std::string>{"USB", "ttyS0", "ttyUSB0"}));
    EXPECT_EQ(onCom.buttonCaption(), "Read Trackpoints");
    EXPECT_EQ(view(onCom), (ChoiceView{2, T::ConsoleTool, true, true, false, "OrvoSync"}));
    EXPECT_EQ(onCom.devicePath(), "/dev/ttyUSB0");
    onCom.chooseDeviceType(T::Mtk);
    EXPECT_EQ(view(onCom), (ChoiceView{2, T::Mtk, true, true, true, "115200,N,8,1"}));
    onCom.chooseDeviceType(T::Garmin);
    EXPECT_EQ(view(onCom), (ChoiceView{2, T::Garmin, true, true, false, "9600,N,8,1"}));
    // USB forces Garmin and closes the other two.
    onCom.choosePort(0);
    // USB has no device path and disables the console-tool and Mtk choices.
    EXPECT_EQ(view(onCom), (ChoiceView{0, T::Garmin, false, false, false, "USB"}));
    EXPECT_EQ(onCom.devicePath(), "");
    // Both choices are ignored while USB is selected.
    onCom.chooseDeviceType(T::Mtk);
    onCom.chooseDeviceType(T::ConsoleTool);
    EXPECT_EQ(onCom.deviceType(), T::Garmin);
    // Back on a serial port, the other types can be chosen again.
    onCom.choosePort(1);
    onCom.chooseDeviceType(T::ConsoleTool);
    EXPECT_EQ(view(onCom), (ChoiceView{1, T::ConsoleTool, true, true, false, "OrvoSync"}));

    // Without the tool: silently Garmin at opening, with the not-found message when chosen.
    toolPresent = false;
    PortChoice noTool(twoPorts(), 1, DownloadMode::Trackpoints, tool, ui);
    EXPECT_EQ(view(noTool), (ChoiceView{1, T::Garmin, true, true, false, "9600,N,8,1"}));
    EXPECT_EQ(toldMissing, 0);
    noTool.chooseDeviceType(T::ConsoleTool);
    EXPECT_EQ(noTool.deviceType(), T::Garmin);
    EXPECT_EQ(toldMissing, 1);
    // The missing-tool notice goes through the check callback, so the UI itself receives nothing.
    EXPECT_TRUE(ui.messages.empty());

    // Waypoint mode: MTK stays closed on every port.
    toolPresent = true;
    PortChoice waypoints(twoPorts(), 1, DownloadMode::Waypoints, tool, ui);
    EXPECT_EQ(waypoints.buttonCaption(), "Read Waypoints");
    waypoints.chooseDeviceType(T::Mtk);
    // Mtk is refused in waypoint mode, so the console tool stays chosen.
    EXPECT_EQ(view(waypoints), (ChoiceView{1, T::ConsoleTool, true, false, false, "OrvoSync"}));

    // No serial port at all, or a remembered one that is gone.
    PortChoice none({}, 3, DownloadMode::Trackpoints, tool, ui);
    // With no ports there is one message, the list holds only USB, and the remembered index 3
    // falls back to 0.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"no COM-port found in Registry!"});
    EXPECT_EQ(none.portNames(), std::vector<std::string>{"USB"});
    EXPECT_EQ(view(none), (ChoiceView{0, T::Garmin, false, false, false, "USB"}));
}

const garmin::LinkTiming kFast{std::chrono::milliseconds(300), std::chrono::milliseconds(100), 3};

// Builds two tracks of 30 points each, one point a second, each led by a named header; the second
// track starts an hour later and slightly further north. step is 20 m in the receiver's angle
// unit, 2^31 per 180 degrees at 111195 m per degree: 20/111195 × 2147483648/180 ≈ 2145.9,
// truncated to 2145.
std::vector<garminsim::LogEntry> twoTracks() {
    using garminsim::Header;
    using garminsim::Point;
    const std::uint32_t t = 0x40A91010;  // 2024-05-16 19:18:40 UTC
    std::vector<garminsim::LogEntry> log{Header("MORNING")};
    // 20 m/s northwards, one point a second.
    const std::int32_t step = static_cast<std::int32_t>(20.0 / 111195.0 * 2147483648.0 / 180.0);
    // Latitude grows by step and time by one second per point; the last argument is true only for
    // the first point of each track.
    for (std::uint32_t i = 0; i < 30; ++i) log.push_back(Point(0x20000000 + step * static_cast<int>(i), 0x01000000, t + i, 1.0f, i == 0));
    log.push_back(Header("AFTERNOON"));
    for (std::uint32_t i = 0; i < 30; ++i)
        log.push_back(Point(0x20100000 + step * static_cast<int>(i), 0x01000000, t + 3600 + i, 1.0f, i == 0));
    return log;
}

// Every download here saves to download.gpx, and the load and download analysis callbacks both add
// to the same counter.
class TrackDownload : public ::testing::Test {
protected:
    TrackDownload() { ui.fileToSave = ChosenFile{dir.path("download.gpx"), 0}; }

    // The port dialog as the window runs it: the person picks a port and a device and presses
    // the read button.
    TrackPortDialog dialogReading(std::vector<serial::PortEntry> ports, int port, DeviceType type) {
        // Captures the ports by value because the dialog runs later, inside DownloadTracks; the
        // tool check always reports the tool present.
        return [this, ports, port, type](Session& s) -> std::optional<PortDialogResult> {
            PortChoice choice(ports, port, DownloadMode::Trackpoints, [](bool) { return true; }, ui);
            choice.chooseDeviceType(type);
            return readTrackpoints(choice, s, devices);
        };
    }
    TrackPortDialog garminDialog() {
        // The receiver's port sits at index 1, after USB.
        return dialogReading({{"pts", receiver.DevicePath(), ""}}, 1, DeviceType::Garmin);
    }
    bool download(const TrackPortDialog& dialog) {
        TrackDownloadServices services{ui, load, [this](Session&) { ++analyses; }};
        return DownloadTracks(session, dialog, services);
    }

    TempDir dir;
    garminsim::SerialReceiver receiver;
    ScriptedUserInterface ui;
    FakeClock clock;
    PosixProcessRunner runner;
    ConsoleToolSetup consoleTool{dir.path("bin"), runner, dir.path("data"), {std::chrono::seconds(60), {}}};
    DeviceDownloads devices{ui, clock, consoleTool, kFast, {}, {}};
    AppSettings app;
    int analyses = 0;
    LoadServices load{ui, app, [this](Session&) { ++analyses; }, {}};
    Session session;
};

// The command resets the session first, so the old start limit and user name are replaced. Both
// tracks land in one file as two segments, all selected. The analysis runs once, and saving is
// offered with GPX first.
TEST_F(TrackDownload, GarminReceiverFillsANewDocument) {
    receiver.Configure([](garminsim::Unit& unit) { unit.state.trackLog = twoTracks(); });
    // Left from before: the command always starts from nothing.
    session.startLimit = 5;
    session.identity.userName = "someone";
    ASSERT_TRUE(download(garminDialog())) << (ui.messages.empty() ? "" : ui.messages[0]);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(session.fileCount, 1);
    EXPECT_EQ(session.filePaths, std::vector<std::string>{"Trailmaster ID272"});
    EXPECT_EQ(session.trackInfos.size(), 2u);
    EXPECT_EQ(session.pointCount(), 60u);
    ASSERT_EQ(session.segments.size(), 2u);
    EXPECT_EQ(session.selectedSegments, (std::vector<int>{0, 1}));
    EXPECT_EQ(session.selectedFiles, std::vector<int>{0});
    EXPECT_EQ(session.startLimit, 0);
    EXPECT_EQ(session.identity.userName, "unknown");
    EXPECT_EQ(analyses, 1);
    // Offered to save at once, GPX first.
    ASSERT_FALSE(ui.offeredTypes.empty());
    EXPECT_EQ(ui.offeredTypes[0].patterns, "*.gpx");
    std::ifstream saved(dir.path("download.gpx"));
    const std::string gpx{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    EXPECT_NE(gpx.find("<trkpt"), std::string::npos);
}

// 20 m/s is 72 km/h. An endIndex below 30 falls in the first track's points 0 to 29, so each track
// must yield at least one best run.
TEST_F(TrackDownload, TheAnalysisOfBothTracks) {
    receiver.Configure([](garminsim::Unit& unit) { unit.state.trackLog = twoTracks(); });
    TrackDownloadServices services{ui, load, [this](Session& s) { testing::analyse(s, app); }};
    ASSERT_TRUE(DownloadTracks(session, garminDialog(), services));
    // 20 m/s on both tracks: 72 km/h over two seconds, found on each of them.
    const std::vector<BestRun> rows = testing::rowsOf(session, 7);
    ASSERT_FALSE(rows.empty());
    bool first = false, second = false;
    for (const BestRun& row : rows) {
        EXPECT_NEAR(row.speed, 72.0, 0.5);
        (row.endIndex < 30 ? first : second) = true;
    }
    EXPECT_TRUE(first && second);
}

// A dialog that returns nothing still leaves the document emptied, and no message is shown.
TEST_F(TrackDownload, CancelledOrEmptyDownloadsLeaveNoDocument) {
    session.filePaths = {"old.gpx"};
    EXPECT_FALSE(download([](Session&) { return std::nullopt; }));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(session.pointCount(), 0u);
    EXPECT_TRUE(session.filePaths.empty());

    // Points but no track header.
    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.trackLog = twoTracks();
        // Dropping every header leaves points with no track start, which makes the load fail.
        std::erase_if(unit.state.trackLog, [](const garminsim::LogEntry& e) { return e.header; });
    });
    EXPECT_FALSE(download(garminDialog()));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Track-Start could not be found!"});
    EXPECT_EQ(session.pointCount(), 0u);
    EXPECT_TRUE(session.segments.empty());

    // A receiver that stops in the middle.
    ui.messages.clear();
    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.trackLog = twoTracks();
        // The receiver goes silent after 20 answers. Its own message comes first, then the load
        // fails the same way, and nothing is analysed or offered for saving.
        unit.faults.silentAfter = 20;
    });
    EXPECT_FALSE(download(garminDialog()));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Garmin GPS does not answer!", "Track-Start could not be found!"}));
    EXPECT_EQ(session.pointCount(), 0u);
    EXPECT_EQ(analyses, 0);
    EXPECT_TRUE(ui.offeredTypes.empty());  // no offer to save
}

// Latitude rises by 1800 units of 10^-7 degrees per second, about 20 m, matching the 2000 cm/s
// speed. The logger's file is loaded like a .bin file, so the session names it and the analysis
// runs once.
TEST_F(TrackDownload, ConsoleToolLoggerLoadedLikeABinFile) {
    fs::create_directories(dir.path("bin"));
    fs::create_directories(dir.path("data"));
    fs::create_symlink(ORVOSYNC_PROGRAM, dir.path("bin/orvosync"));
    ::setenv("ORVOSYNC_TIME_SCALE", "0.1", 1);
    orvosim::SimulatedLogger logger;
    std::vector<std::uint8_t> records;
    for (int i = 0; i < 40; ++i) {
        CompactRecord r;
        r.satellites = 8;
        r.hdopTimes5 = 5;
        r.packedDateTime = packCompactDateTime({2024, 6, 1, 12, 0, i});
        r.latitudeE7 = 520000000 + i * 1800;
        r.longitudeE7 = 45000000;
        r.speedCmPerS = 2000;
        const CompactRecordBytes encoded = encodeCompactRecord(r);
        records.insert(records.end(), encoded.begin(), encoded.end());
    }
    logger.Configure([&](orvosim::LoggerState& s, orvosim::Faults&) {
        s.memory.Write(s.loggerStart, records);
        s.writePosition = s.loggerStart + static_cast<std::uint32_t>(records.size());
    });
    ui.fileToSave = ChosenFile{dir.path("logger.bin"), 0};
    // The time-scale variable is removed right after this call, before any assertion can return
    // early, so later tests never see it.
    const bool downloaded = download(dialogReading({{"pts", logger.DevicePath(), ""}}, 1, DeviceType::ConsoleTool));
    ::unsetenv("ORVOSYNC_TIME_SCALE");
    ASSERT_TRUE(downloaded) << (ui.messages.empty() ? "" : ui.messages[0]);
    EXPECT_EQ(session.filePaths, std::vector<std::string>{dir.path("logger.bin")});
    EXPECT_EQ(session.pointCount(), 40u);
    EXPECT_EQ(analyses, 1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"best runs from Orvo-Speed-logger"});

    // The logger switched off: the dialog falls back to Garmin and nothing is loaded.
    ui.messages.clear();
    logger.Configure([](orvosim::LoggerState&, orvosim::Faults& f) { f.silent = true; });
    EXPECT_FALSE(download(dialogReading({{"pts", logger.DevicePath(), ""}}, 1, DeviceType::ConsoleTool)));
    // Choosing the switched-off logger gives three messages: the tool's failure, then the hint,
    // then the failed load after the fallback.
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[1], "switch Orvo on and activate OrvoSync-mode!");
    EXPECT_EQ(ui.messages[2], "Track-Start could not be found!");
    EXPECT_EQ(session.pointCount(), 0u);
}

TEST_F(TrackDownload, WaypointsFromAGarminReceiver) {
    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.waypoints = {{"START", 0x20000000, 0x01000000, 1.0f}, {"FINISH", 0x20001000, 0x01000000, 2.0f}};
    });
    // The tool check reports no tool, so the dialog opens on the receiver type. The dialog ignores
    // what readWaypoints returns and always reports that it ran.
    auto dialog = [this](std::vector<Waypoint>& waypoints) {
        PortChoice choice({{"pts", receiver.DevicePath(), ""}}, 1, DownloadMode::Waypoints, [](bool) { return false; },
                          ui);
        readWaypoints(choice, waypoints, devices);
        return true;
    };
    session.waypoints = {{1, 2, 3, "old"}};
    ASSERT_TRUE(DownloadWaypoints(session, dialog, ui));
    ASSERT_EQ(session.waypoints.size(), 2u);
    EXPECT_EQ(session.waypoints[1].name, "FINISH");

    receiver.Configure([](garminsim::Unit& unit) { unit.state.waypoints.clear(); });
    // A receiver with no waypoints gives false and one message.
    EXPECT_FALSE(DownloadWaypoints(session, dialog, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"no waypoints found!"});
    // A dialog that returns false fails without a further message, and the list is left empty
    // after these failed runs.
    EXPECT_FALSE(DownloadWaypoints(session, [](std::vector<Waypoint>&) { return false; }, ui));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(session.waypoints.empty());
}

}  // namespace
}  // namespace velarun
