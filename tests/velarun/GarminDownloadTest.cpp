// Whole Garmin downloads against simulated receivers: over the serial link on a pseudo-terminal
// and over fake USB pipes.
#include <gtest/gtest.h>

#include <thread>

#include "support/Analysis.h"
#include "support/GarminSimulator.h"
#include "support/ScriptedUserInterface.h"
#include "velarun/devices/garmin/GarminTracks.h"
#include "velarun/devices/garmin/GarminWaypoints.h"

namespace velarun::garmin {
namespace {

using garminsim::Header;
using garminsim::IndexHeader;
using garminsim::LogEntry;
using garminsim::Point;
using testing::FakeClock;
using testing::ScriptedUserInterface;

// 2024-05-16 19:18:40 UTC; its bytes and those of the positions hold DLEs.
constexpr std::uint32_t kStart = 0x40A91010;
constexpr std::int32_t kLat = 0x10101010;
constexpr std::int32_t kLon = 0x0510A010;

// Short link timings used by every download here; the silence cases require a failed download to
// end within three seconds.
const LinkTiming kFast{std::chrono::milliseconds(300), std::chrono::milliseconds(100), 3};

// Two named tracks of three and two points; true marks the point that starts each track. The
// position offsets and a negative altitude vary the bytes sent.
std::vector<LogEntry> twoTracks() {
    return {Header("MORNING"),
            Point(kLat, kLon, kStart, 1.5f, true),
            Point(kLat + 0x1000, kLon - 0x10, kStart + 1, 2.0f),
            Point(kLat + 0x2010, kLon - 0x20, kStart + 2, -3.25f),
            Header("AFTERNOON"),
            Point(kLat - 0x100000, kLon, kStart + 3600, 0.0f, true),
            Point(kLat - 0x100010, kLon + 0x10, kStart + 3604, 16.0f)};
}

// Every point of the log, in order, as the session must hold it.
void expectPointsOf(const std::vector<LogEntry>& log, const Session& session) {
    std::size_t n = 0;
    for (const LogEntry& e : log) {
        if (e.header || e.latitude == 0x7FFFFFFF || e.longitude == 0x7FFFFFFF) continue;
        ASSERT_LT(n, session.pointCount());
        const TrackPoint& p = session.points[n++];
        EXPECT_DOUBLE_EQ(p.latitude, e.latitude * 180.0 / 2147483648.0) << n;
        EXPECT_DOUBLE_EQ(p.longitude, e.longitude * 180.0 / 2147483648.0) << n;
        EXPECT_DOUBLE_EQ(p.altitude, e.altitude) << n;
        EXPECT_EQ(p.timeMs, (631065600 + static_cast<std::int64_t>(e.seconds)) * 1000) << n;
    }
    EXPECT_EQ(n, session.pointCount());
}

// The defaulted == lets EXPECT_EQ compare name, track info index and point count of all segments
// at once.
struct SegmentSummary {
    std::string name;
    int trackInfo;
    int points;
    bool operator==(const SegmentSummary&) const = default;
};

std::vector<SegmentSummary> segmentsOf(const Session& session) {
    std::vector<SegmentSummary> out;
    for (const TrackSegment& s : session.segments) out.push_back({s.name, s.trackInfo, s.pointCount});
    return out;
}

std::vector<std::string> trackInfoTexts(const Session& session) {
    std::vector<std::string> out;
    for (const TrackInfo& t : session.trackInfos) out.push_back(t.text);
    return out;
}

// Each test drives a simulated serial receiver; unitId starts at 99 so a download that overwrites
// it shows.
class SerialGarmin : public ::testing::Test {
protected:
    bool downloadTracks() {
        return DownloadGarminTracks({receiver.DevicePath(), {}, kFast}, session, ui, clock, unitId);
    }
    bool downloadWaypoints() {
        return DownloadGarminWaypoints({receiver.DevicePath(), {}, kFast}, waypoints, ui, clock);
    }

    garminsim::SerialReceiver receiver;
    ScriptedUserInterface ui;
    FakeClock clock;
    Session session;
    std::vector<Waypoint> waypoints;
    std::uint32_t unitId = 99;
};

TEST_F(SerialGarmin, TrackLogArrivesWhole) {
    receiver.Configure([](garminsim::Unit& unit) { unit.state.trackLog = twoTracks(); });
    // Two wall-clock readings 2.5 s apart: 5 points in 2.5 s give the 2.0 trackpoints/sec of the
    // last status line.
    clock.wall = {10.0, 12.5};
    ASSERT_TRUE(downloadTracks()) << (ui.messages.empty() ? "" : ui.messages[0]);
    EXPECT_TRUE(ui.messages.empty());
    expectPointsOf(twoTracks(), session);
    EXPECT_EQ(trackInfoTexts(session), (std::vector<std::string>{"MORNING", "AFTERNOON"}));
    // Segment names give the first and last point times and the point count; the second segment
    // refers to track info 1.
    EXPECT_EQ(segmentsOf(session),
              (std::vector<SegmentSummary>{
                  {"2024.05.16 19:18:40 - 2024.05.16 19:18:42   3 points", 0, 3},
                  {"2024.05.16 20:18:40 - 2024.05.16 20:18:44   2 points", 1, 2}}));
    EXPECT_EQ(session.identity.deviceName, "Trailmaster ID272");
    EXPECT_EQ(session.identity.firmware[0], "3.70");
    EXPECT_EQ(session.identity.serialNo[0], "unknown");
    // The serial download leaves unit id 0 in place of the fixture's 99.
    EXPECT_EQ(unitId, 0u);
    // The abort first, then the track log; every packet of the receiver acknowledged.
    EXPECT_EQ(receiver.Commands(), (std::vector<std::uint16_t>{0, 6}));
    // Product data and protocol array, the count, seven log packets and the end; the last one
    // may still be on its way to the receiver.
    for (int wait = 0; wait < 100 && receiver.AcksReceived() < 11; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(receiver.AcksReceived(), 11);
    ASSERT_GE(ui.statusTexts.size(), 2u);
    EXPECT_EQ(ui.statusTexts.front(), "5 trackpoints");
    EXPECT_EQ(ui.statusTexts[1], "trackpoint 5/5: 16.05.2024 20:18:44");
    EXPECT_EQ(ui.statusTexts.back(), "5 trackpoints in 2.5sec (2.0 trackpoints/sec)\n");
}

// Each case fixes the point type and log, then checks track info texts, per-segment point counts
// and info indices, and the stored points.
TEST_F(SerialGarmin, TrackStartsOfEachPointType) {
    struct Case {
        const char* what;
        int type;
        std::vector<std::pair<char, std::uint16_t>> extraProtocols;
        std::vector<LogEntry> log;
        std::vector<std::string> infos;
        std::vector<int> segmentPoints;
        std::vector<int> segmentInfos;
    };
    const std::uint32_t t = kStart;
    const Case cases[] = {
        {"D302, indexed headers", 302, {{'D', 302}, {'D', 311}},
         {IndexHeader(3), Point(1, 1, t, 0, true), Point(2, 2, t + 1, 0), IndexHeader(4), Point(3, 3, t + 2, 0, true),
          Point(4, 4, t + 3, 0)},
         {"index: 3", "index: 4"}, {2, 2}, {0, 1}},
        // A header with a single point before the next: the point stays in the next segment.
        {"one point between headers", 301, {},
         {Header("RUN A"), Point(1, 1, t, 0, true), Header("RUN B"), Point(2, 2, t + 1, 0, true), Point(3, 3, t + 2, 0)},
         {"RUN A", "RUN B"}, {3}, {0}},
        // D304 has no flag: an invalid position between two tracks starts the next one.
        {"D304 break", 304, {{'D', 304}},
         {Header("RUN A"), Point(1, 1, t, 0), Point(2, 2, t + 1, 0), Point(0x7FFFFFFF, 0x7FFFFFFF, t + 2, 0),
          Point(3, 3, t + 3, 0), Point(4, 4, t + 4, 0)},
         {"RUN A"}, {2, 2}, {0, 0}},
        // Invalid points are dropped; time 0 is the receivers' epoch.
        {"invalid points", 301, {},
         {Header("RUN A"), Point(1, 0x7FFFFFFF, t, 0), Point(1, 1, 0, 0), Point(2, 2, 0x80000000u, 0), Point(3, 3, t, 0)},
         {"RUN A"}, {2}, {0}},
        // Without a header a flag does not cut.
        {"no header", 301, {}, {Point(1, 1, t, 0, true), Point(2, 2, t + 1, 0), Point(3, 3, t + 2, 0, true)},
         {}, {3}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receiver.Configure([&c](garminsim::Unit& unit) {
            unit.state.trackPointType = c.type;
            unit.state.protocols.insert(unit.state.protocols.end(), c.extraProtocols.begin(), c.extraProtocols.end());
            // Types other than 301 drop D301, so the receiver offers only the type under test.
            if (c.type != 301) std::erase(unit.state.protocols, std::pair<char, std::uint16_t>{'D', 301});
            unit.state.trackLog = c.log;
            unit.state.announcedPoints = -1;
        });
        // Moving a new Session in clears what the previous case stored.
        Session fresh;
        session = std::move(fresh);
        ASSERT_TRUE(downloadTracks());
        EXPECT_EQ(trackInfoTexts(session), c.infos);
        std::vector<int> points, infos;
        for (const TrackSegment& s : session.segments) {
            points.push_back(s.pointCount);
            infos.push_back(s.trackInfo);
        }
        EXPECT_EQ(points, c.segmentPoints);
        EXPECT_EQ(infos, c.segmentInfos);
        // Mirrors the drop rules: headers, invalid positions and times from 0x80000000 on never
        // become points.
        std::vector<LogEntry> stored;
        for (const LogEntry& e : c.log)
            if (!e.header && e.latitude != 0x7FFFFFFF && e.longitude != 0x7FFFFFFF && e.seconds < 0x80000000u)
                stored.push_back(e);
        expectPointsOf(stored, session);
        // Restores the default unit so the next case starts from it.
        receiver.Configure([](garminsim::Unit& unit) { unit.state = {}; });
    }
}

// Announcing four of five points stores only four, leaving one in the second track; announcing
// zero fails the download.
TEST_F(SerialGarmin, AtMostTheAnnouncedPointsAreStored) {
    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.trackLog = twoTracks();
        unit.state.announcedPoints = 4;
    });
    ASSERT_TRUE(downloadTracks());
    EXPECT_EQ(session.pointCount(), 4u);
    EXPECT_EQ(session.segments.back().pointCount, 1);

    receiver.Configure([](garminsim::Unit& unit) { unit.state.announcedPoints = 0; });
    EXPECT_FALSE(downloadTracks());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"no valid trackpoints found!"});
}

TEST_F(SerialGarmin, ReceiversLackingAProtocolAreRefused) {
    // Even for tracks, a receiver must offer the waypoint protocol and a waypoint type.
    for (const auto& missing : {std::pair<char, std::uint16_t>{'A', 100}, {'D', 108}, {'L', 1}, {'D', 301}}) {
        receiver.Configure([missing](garminsim::Unit& unit) {
            unit.state = {};
            unit.state.trackLog = twoTracks();
            std::erase(unit.state.protocols, missing);
        });
        ui.messages.clear();
        EXPECT_FALSE(downloadTracks());
        EXPECT_EQ(ui.messages, std::vector<std::string>{"data transfer protocols do not match\nunkonwn Garmin GPS"});
        EXPECT_EQ(session.pointCount(), 0u);
    }
    // Each refusal comes after the abort and before any transfer command, so the receiver sees
    // only four 0 commands.
    EXPECT_EQ(receiver.Commands(), (std::vector<std::uint16_t>{0, 0, 0, 0}));  // no transfer asked for
}

TEST_F(SerialGarmin, LostAcknowledgementsAreSentAgain) {
    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.trackLog = twoTracks();
        unit.faults.lostAcks = {{10, 2}, {254, 1}};  // the abort twice, the product request once
    });
    // Resending the unacknowledged packets still completes the download.
    ASSERT_TRUE(downloadTracks());
    EXPECT_TRUE(ui.messages.empty());
    expectPointsOf(twoTracks(), session);
}

TEST_F(SerialGarmin, SilenceEndsWithAMessageAndNoPoints) {
    struct Case {
        const char* what;
        bool silent;
        int productRequestsLost;
        int silentAfter;
        std::vector<std::string> messages;
    };
    // Cases differ in where the receiver stops answering. It never answers, or it ignores every
    // product request, or it falls silent after four packets, or it falls silent right at the
    // start.
    const Case cases[] = {
        {"switched off", true, 0, -1, {"command not acknowledged", "Cannot Send Command_Data"}},
        {"product request lost", false, 5, -1, {"command not acknowledged", "Cannot Send Product_Rqst"}},
        {"silent in the transfer", false, 0, 4, {"Garmin GPS does not answer!"}},
        {"silent before the count", false, 0, 0, {"Garmin GPS does not answer!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        receiver.Configure([&c](garminsim::Unit& unit) {
            unit.state.trackLog = twoTracks();
            unit.faults.silent = c.silent;
            unit.faults.lostAcks = {{254, c.productRequestsLost}};
            unit.faults.silentAfter = c.silentAfter;
        });
        ui.messages.clear();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(downloadTracks());
        // Even a silent receiver must end the download within three seconds under kFast.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        EXPECT_EQ(ui.messages, c.messages);
        // Nothing partial may be left in the session.
        EXPECT_EQ(session.pointCount(), 0u);
        EXPECT_TRUE(session.trackInfos.empty());
        EXPECT_TRUE(session.segments.empty());
    }
}

// A person who stops the transfer once the receiver has announced its count.
class CancellingUserInterface : public ScriptedUserInterface {
public:
    // The first status text is the announced count, so cancelling starts right after it.
    bool cancelRequested() override { return !statusTexts.empty(); }
};

TEST_F(SerialGarmin, CancelledTransfersKeepNothingAndSayNothing) {
    receiver.Configure([](garminsim::Unit& unit) { unit.state.trackLog = twoTracks(); });
    // The first receiver is left in the middle of its transfer; the waypoints come from another.
    garminsim::SerialReceiver second;
    second.Configure([](garminsim::Unit& unit) { unit.state.waypoints = {{"START", kLat, kLon, 2.5f}}; });
    CancellingUserInterface cancelling;
    // Cancelled after the count, the download returns false and leaves no points or segments.
    EXPECT_FALSE(DownloadGarminTracks({receiver.DevicePath(), {}, kFast}, session, cancelling, clock, unitId));
    EXPECT_EQ(cancelling.statusTexts, std::vector<std::string>{"5 trackpoints"});
    EXPECT_EQ(session.pointCount(), 0u);
    EXPECT_TRUE(session.segments.empty());

    cancelling.statusTexts.clear();
    // A stale waypoint shows the list is emptied on cancel; cancelling also leaves no user
    // message.
    waypoints = {{1, 2, 3, "old"}};
    EXPECT_FALSE(DownloadGarminWaypoints({second.DevicePath(), {}, kFast}, waypoints, cancelling, clock));
    EXPECT_EQ(cancelling.statusTexts, std::vector<std::string>{"1 waypoints"});
    EXPECT_TRUE(waypoints.empty());
    EXPECT_TRUE(cancelling.messages.empty());
}

TEST_F(SerialGarmin, PortThatCannotBeOpened) {
    // /dev/null is not a directory, so this path cannot be opened.
    EXPECT_FALSE(DownloadGarminTracks({"/dev/null/none", {}, kFast}, session, ui, clock, unitId));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Cannot open Serial Communication Port"});
}

// Names of 5, 10 and 1 characters; shorter names come back right-aligned in six characters, and
// the ten-letter one comes back unchanged.
std::vector<garminsim::StoredWaypoint> threeWaypoints() {
    return {{"START", kLat, kLon, 2.5f}, {"FINISHLINE", kLat + 0x10, kLon - 0x10, -1.0f}, {"B", 0x10, 0x10, 0.0f}};
}

TEST_F(SerialGarmin, WaypointsOfEachType) {
    // The receiver's D108 is swapped for the type under test on each pass.
    for (const int type : {108, 109, 110}) {
        SCOPED_TRACE(type);
        receiver.Configure([type](garminsim::Unit& unit) {
            unit.state.waypoints = threeWaypoints();
            unit.state.waypointType = type;
            std::erase(unit.state.protocols, std::pair<char, std::uint16_t>{'D', 108});
            unit.state.protocols.push_back({'D', static_cast<std::uint16_t>(type)});
        });
        // A fresh FakeClock per type replays two wall readings: 3 waypoints in 2.0 s give 1.5
        // waypoints/sec.
        clock = FakeClock{};
        clock.wall = {1.0, 3.0};
        ui.statusTexts.clear();
        ASSERT_TRUE(downloadWaypoints());
        ASSERT_EQ(waypoints.size(), 3u);
        const auto stored = threeWaypoints();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(waypoints[i].latitude, stored[i].latitude * 180.0 / 2147483648.0);
            EXPECT_DOUBLE_EQ(waypoints[i].longitude, stored[i].longitude * 180.0 / 2147483648.0);
            EXPECT_DOUBLE_EQ(waypoints[i].altitude, stored[i].altitude);
        }
        EXPECT_EQ(waypoints[0].name, " START");
        EXPECT_EQ(waypoints[1].name, "FINISHLINE");
        EXPECT_EQ(waypoints[2].name, "     B");
        EXPECT_EQ(ui.statusTexts.front(), "3 waypoints");
        EXPECT_EQ(ui.statusTexts[1], "waypoint 1/3:  START 22.588235 7.122575 2.5");
        EXPECT_EQ(ui.statusTexts.back(), "3 waypoints in 2.0sec (1.5 waypoints/sec)\n");
        receiver.Configure([](garminsim::Unit& unit) { unit.state = {}; });
    }
    // Each pass sends the abort, then the waypoint transfer command.
    EXPECT_EQ(receiver.Commands(), (std::vector<std::uint16_t>{0, 7, 0, 7, 0, 7}));
}

// An announced count below the number sent stops early. One above it still yields that many
// waypoints, the extra ones blank. A receiver that falls silent partway fails the download and
// leaves the list empty.
TEST_F(SerialGarmin, WaypointCountsOtherThanSent) {
    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.waypoints = threeWaypoints();
        unit.state.announcedWaypoints = 2;
    });
    ASSERT_TRUE(downloadWaypoints());
    ASSERT_EQ(waypoints.size(), 2u);
    EXPECT_EQ(waypoints[1].name, "FINISHLINE");

    receiver.Configure([](garminsim::Unit& unit) { unit.state.announcedWaypoints = 5; });
    ASSERT_TRUE(downloadWaypoints());
    ASSERT_EQ(waypoints.size(), 5u);
    EXPECT_EQ(waypoints[4].name, "");
    EXPECT_EQ(waypoints[4].latitude, 0.0);

    receiver.Configure([](garminsim::Unit& unit) {
        unit.state.announcedWaypoints = -1;
        unit.faults.silentAfter = 2;
    });
    EXPECT_FALSE(downloadWaypoints());
    EXPECT_TRUE(waypoints.empty());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Garmin GPS does not answer!"});
}

// ---- USB ------------------------------------------------------------------------------------

class UsbGarmin : public ::testing::Test {
protected:
    // Empty device path with a factory that counts every open and gives no transport while the
    // receiver is absent.
    GarminPort port() {
        return {"", [this]() -> std::unique_ptr<UsbTransport> {
                    ++opened;
                    if (!present) return nullptr;
                    return std::make_unique<Borrowed>(receiver);
                },
                kFast};
    }

    // Lends the test's receiver to the link, which owns its transport.
    struct Borrowed : UsbTransport {
        explicit Borrowed(garminsim::UsbReceiver& r) : r(r) {}
        long readInterrupt(std::span<std::uint8_t> b, std::chrono::milliseconds t) override { return r.readInterrupt(b, t); }
        long readBulk(std::span<std::uint8_t> b, std::chrono::milliseconds t) override { return r.readBulk(b, t); }
        bool write(std::span<const std::uint8_t> b) override { return r.write(b); }
        std::size_t packetSize() const override { return r.packetSize(); }
        // A reference, so the fixture keeps the receiver and can inspect its writes after the link
        // frees the transport.
        garminsim::UsbReceiver& r;
    };

    garminsim::UsbReceiver receiver;
    bool present = true;
    int opened = 0;
    ScriptedUserInterface ui;
    FakeClock clock;
    Session session;
    std::uint32_t unitId = 0;
};

TEST_F(UsbGarmin, TrackLogOverBulkAndOverInterruptPipes) {
    // Application packets come over the bulk pipe first, then over the interrupt pipe.
    for (const bool onInterrupt : {false, true}) {
        SCOPED_TRACE(onInterrupt);
        receiver.unit.state.trackLog = twoTracks();
        receiver.applicationOnInterrupt = onInterrupt;
        Session fresh;
        session = std::move(fresh);
        ASSERT_TRUE(DownloadGarminTracks(port(), session, ui, clock, unitId));
        EXPECT_TRUE(ui.messages.empty());
        expectPointsOf(twoTracks(), session);
        EXPECT_EQ(segmentsOf(session).size(), 2u);
        EXPECT_EQ(session.identity.deviceName, "Trailmaster");
        EXPECT_EQ(session.identity.serialNo[0], "3456789012");
        EXPECT_EQ(unitId, 3456789012u);
    }
    // Start session, product request, track command; nothing is acknowledged on USB.
    ASSERT_EQ(receiver.writes.size(), 6u);
    // Each packet is a type byte, three zeros, a 2-byte id, two zeros, a 4-byte data size and the
    // data, all low byte first. Here that is type 0 id 5, then type 20 id 254, then type 20 id 10
    // carrying 6 for the track log.
    EXPECT_EQ(receiver.writes[0], (garminsim::Bytes{0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(receiver.writes[1], (garminsim::Bytes{20, 0, 0, 0, 254, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(receiver.writes[2], (garminsim::Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 6, 0}));
}

TEST_F(UsbGarmin, WholePacketWritesAreEndedByAnEmptyOne) {
    receiver.unit.state.trackLog = twoTracks();
    receiver.bulkPacketSize = 12;  // the bare headers fill whole USB packets
    ASSERT_TRUE(DownloadGarminTracks(port(), session, ui, clock, unitId));
    // Each 12-byte write is followed by an empty one, giving five writes: start session, empty,
    // product request, empty, then the 14-byte command.
    ASSERT_EQ(receiver.writes.size(), 5u);
    EXPECT_TRUE(receiver.writes[1].empty());
    EXPECT_TRUE(receiver.writes[3].empty());
    EXPECT_EQ(receiver.writes[4].size(), 14u);
}

// An absent receiver, a silent one and one with the third fault setting all end without points;
// each of the three downloads opens the transport once.
TEST_F(UsbGarmin, MissingOrSilentReceiver) {
    present = false;
    EXPECT_FALSE(DownloadGarminTracks(port(), session, ui, clock, unitId));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"No Garmin USB-device found!"});

    present = true;
    ui.messages.clear();
    receiver.unit.faults.silent = true;
    EXPECT_FALSE(DownloadGarminTracks(port(), session, ui, clock, unitId));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Garmin GPS does not answer!"});

    ui.messages.clear();
    receiver.unit.faults = {false, {}, 3};
    receiver.unit.state.trackLog = twoTracks();
    EXPECT_FALSE(DownloadGarminTracks(port(), session, ui, clock, unitId));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Garmin GPS does not answer!"});
    EXPECT_EQ(session.pointCount(), 0u);
    EXPECT_EQ(opened, 3);
}

TEST_F(UsbGarmin, Waypoints) {
    receiver.unit.state.waypoints = threeWaypoints();
    std::vector<Waypoint> waypoints;
    ASSERT_TRUE(DownloadGarminWaypoints(port(), waypoints, ui, clock));
    ASSERT_EQ(waypoints.size(), 3u);
    EXPECT_EQ(waypoints[1].name, "FINISHLINE");
    // A negative altitude comes through the USB path unchanged.
    EXPECT_DOUBLE_EQ(waypoints[1].altitude, -1.0);
}

}  // namespace
}  // namespace velarun::garmin
