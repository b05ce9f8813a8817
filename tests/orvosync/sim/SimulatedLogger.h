#pragma once
// A simulated OV70/90 logger on a pseudo-terminal. It serves the logger's packet protocol from its
// own state (waypoints, routes, track memory, settings, logger memory with read and write pointers,
// speed histories, user name) and can misbehave on request. Tests give the tool DevicePath() as port.
//
// The packet coding here is written independently of the tool's, so that a fault in one is not
// mirrored by the other.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <atomic>
#include <vector>

#include "support/PseudoTerminal.h"

namespace orvosim {

using Bytes = std::vector<std::uint8_t>;
using Record = std::array<std::uint8_t, 32>;

// Flash memory: every byte reads 0xFF until written.
class SparseMemory {
public:
    Bytes Read(std::uint32_t address, std::uint32_t length) const;
    void Write(std::uint32_t address, const Bytes& bytes);
    void Erase(std::uint32_t address, std::uint32_t length);

private:
    static constexpr std::uint32_t kPage = 4096;
    std::map<std::uint32_t, std::array<std::uint8_t, kPage>> pages_;
};

struct LoggerState {
    std::uint32_t serialNumber = 4711;
    std::uint16_t version = 20;
    std::string userName = "RIDER ONE";
    std::string firmware = "OV90 V2.10";
    std::vector<Record> waypoints;
    std::vector<std::vector<Record>> routes;
    std::uint32_t trackAddress = 0x400e0000;
    std::uint16_t trackPointCount = 0;
    std::uint8_t trackDataFlag = 1;
    SparseMemory memory;
    std::uint32_t loggerStart = 0x40200000;
    std::uint32_t loggerSize = 0x10000;
    std::uint32_t readPosition = 0x40200000;
    std::uint32_t writePosition = 0x40200000;
    Bytes settings = Bytes(200, 0x11);
    Bytes secondSettings;
    Bytes speedHistoryBinary = Bytes(64, 0x22);
    std::string speedHistoryText = "MAX 2S 31.2\r\nMAX 10S 30.1\r\n";
    Bytes sbpHeader = Bytes(64, 0x33);
    int settingsResets = 0;
    int speedMaxClears = 0;
    int speedMaxAvgClears = 0;
};

// Misbehaviour, keyed by the type of the request whose reply is affected (for a memory write and a
// waypoint upload: 0x16 and 0x31, whose replies follow the data packet).
struct Faults {
    bool silent = false;       // answers nothing
    bool oldFirmware = false;  // answers only the old-firmware probe
    std::map<std::uint8_t, int> dropReplies;     // the next n replies are not sent...
    std::map<std::uint8_t, int> answerFirst;     // ...after this many were answered
    std::map<std::uint8_t, int> corruptReplies;  // the next n replies carry a wrong checksum
    std::map<std::uint8_t, int> strayPackets;    // the next n replies are preceded by an unrelated packet
    std::map<std::uint8_t, int> replyDelayMs;    // every reply waits this long
    std::map<std::uint8_t, Bytes> replyData;     // replaces the data of every reply
    std::map<std::uint8_t, std::uint8_t> replyType;  // replaces the type of every reply
};

struct ReceivedPacket {
    std::uint8_t type;
    Bytes data;
};

class SimulatedLogger {
public:
    SimulatedLogger();
    ~SimulatedLogger();
    SimulatedLogger(const SimulatedLogger&) = delete;
    SimulatedLogger& operator=(const SimulatedLogger&) = delete;

    const std::string& DevicePath() const { return pty_.path; }

    // Runs f(state, faults) under the logger's lock.
    void Configure(const std::function<void(LoggerState&, Faults&)>& f);
    LoggerState State() const;
    std::vector<ReceivedPacket> Received() const;
    std::size_t CountReceived(std::uint8_t type) const;

private:
    void Serve();
    void HandlePacket(std::uint8_t type, const Bytes& data);
    void Reply(std::uint8_t request, std::uint8_t type, Bytes data);
    void WriteAll(const Bytes& bytes);

    velarun::testing::PseudoTerminal pty_{velarun::testing::PseudoTerminal::Mode::RawDevice};
    mutable std::mutex mutex_;
    LoggerState state_;
    Faults faults_;
    std::vector<ReceivedPacket> received_;
    std::uint8_t pendingDataFor_ = 0;  // request waiting for its data packet
    Bytes pendingRequest_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Records as the logger stores them, for building test states.
Record MakeWaypoint(std::uint16_t number, const std::string& name, std::int32_t latE7, std::int32_t lonE7,
                    std::int16_t altitudeFeet, std::uint8_t symbol);
Record MakeTrackPoint(std::int32_t latE7, std::int32_t lonE7, std::int16_t altitudeFeet, int year, int month, int day,
                      int hour, int minute, int second, std::uint8_t speedUnits, std::uint16_t course);
std::vector<Record> MakeRoute(std::uint16_t number, const std::string& name, const std::vector<std::uint16_t>& waypoints);
Bytes Concat(const std::vector<Record>& records);

}  // namespace orvosim
