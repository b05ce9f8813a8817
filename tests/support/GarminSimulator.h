#pragma once

// A Garmin receiver for tests: a small track log and waypoint list served over a serial line on
// a pseudo-terminal, or behind the USB pipes of a fake transport. The frame and header coding
// here is written apart from the program's own, so that a fault in one is not mirrored by the
// other.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/PseudoTerminal.h"

#include "velarun/devices/garmin/UsbTransport.h"

namespace garminsim {

using Bytes = std::vector<std::uint8_t>;

// One entry of the track log as the receiver sends it: a header or a point.
struct LogEntry {
    bool header = false;
    std::string name;        // header of a named track
    std::uint16_t index = 0; // header of an indexed track (D311)
    std::int32_t latitude = 0;  // semicircles
    std::int32_t longitude = 0;
    std::uint32_t seconds = 0;  // since 1989-12-31
    float altitude = 0.0f;
    bool newTrack = false;
};

LogEntry Header(const std::string& name);
LogEntry IndexHeader(std::uint16_t index);
LogEntry Point(std::int32_t latitude, std::int32_t longitude, std::uint32_t seconds, float altitude,
               bool newTrack = false);

struct StoredWaypoint {
    std::string name;
    std::int32_t latitude = 0;  // semicircles
    std::int32_t longitude = 0;
    float altitude = 0.0f;
};

struct UnitState {
    std::uint16_t productId = 0x0110;  // a DLE in the data
    std::int16_t software = 370;
    std::string description = "Trailmaster 12 Software Version 3.70";
    std::vector<std::pair<char, std::uint16_t>> protocols = {{'P', 0},   {'L', 1},   {'A', 10},  {'T', 1},
                                                             {'A', 100}, {'D', 108}, {'A', 301}, {'D', 310},
                                                             {'D', 301}};
    int trackPointType = 301;  // how the points are coded
    std::vector<LogEntry> trackLog;
    int waypointType = 108;
    std::vector<StoredWaypoint> waypoints;
    int announcedPoints = -1;     // -1: the number of points in the log
    int announcedWaypoints = -1;  // -1: the number of waypoints
    std::uint32_t unitId = 3456789012u;
};

struct Faults {
    bool silent = false;                   // answers nothing at all
    std::map<std::uint16_t, int> lostAcks;  // the next n packets with this id are lost on the way in
    int silentAfter = -1;                   // stops sending after this many transfer packets
};

// The receiver itself: what it answers to a packet from the host, whatever carries it.
class Unit {
public:
    struct Reply {
        std::uint16_t id;
        Bytes data;
    };

    UnitState state;
    Faults faults;

    std::vector<Reply> Answer(std::uint16_t id, const Bytes& data);
    std::vector<std::uint16_t> commands;  // command ids received
};

// The receiver on a pseudo-terminal, speaking the serial link.
class SerialReceiver {
public:
    SerialReceiver();
    ~SerialReceiver();
    SerialReceiver(const SerialReceiver&) = delete;
    SerialReceiver& operator=(const SerialReceiver&) = delete;

    const std::string& DevicePath() const { return pty_.path; }
    // Runs f on the unit under its lock.
    template <typename F>
    void Configure(F f) {
        std::lock_guard lock(mutex_);
        f(unit_);
    }
    std::vector<std::uint16_t> Commands() {
        std::lock_guard lock(mutex_);
        return unit_.commands;
    }
    int AcksReceived() {
        std::lock_guard lock(mutex_);
        return acksReceived_;
    }

private:
    void Serve();
    void Handle(std::uint16_t id, const Bytes& data);
    void SendNext();
    void WriteAll(const Bytes& bytes);

    velarun::testing::PseudoTerminal pty_{velarun::testing::PseudoTerminal::Mode::RawDevice};
    std::mutex mutex_;
    Unit unit_;
    std::deque<Unit::Reply> outgoing_;
    bool awaitingAck_ = false;
    int acksReceived_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The receiver behind fake USB pipes: the session packets on the interrupt pipe, the
// application packets announced there and waiting on the bulk pipe.
class UsbReceiver : public velarun::garmin::UsbTransport {
public:
    Unit unit;
    bool applicationOnInterrupt = false;  // send the application packets on the interrupt pipe
    std::size_t bulkPacketSize = 64;
    std::vector<Bytes> writes;  // every write of the host, whole

    long readInterrupt(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override;
    long readBulk(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override;
    bool write(std::span<const std::uint8_t> bytes) override;
    std::size_t packetSize() const override { return bulkPacketSize; }

private:
    static long Take(std::deque<Bytes>& queue, std::span<std::uint8_t> buffer);
    void Queue(std::uint8_t type, std::uint16_t id, const Bytes& data);

    std::deque<Bytes> interrupt_;  // transfers of at most 64 bytes
    std::deque<Bytes> bulk_;
};

}  // namespace garminsim
