#pragma once
// A simulated MTK-based logger: answers the PMTK commands from its settings and a memory image,
// erases and reads its memory, and misbehaves on request (silence, slow, missing or garbled
// replies, chatter between replies, unplugged in the middle of a download).
//
// The sentence coding here is written independently of the program's.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PtyDevice.h"

namespace velarun::sim {

struct MtkLoggerSettings {
    int logInterval = 50;  // tenths of a second
    int logDistance = 0;   // tenths of a metre
    int logSpeed = 0;      // tenths of km/h
    int logMode = 1;
    int logStatus = 2;     // bit 1: logging
    int fixIntervalMs = 1000;
    int waas = 0;
    std::array<int, 19> rates{0, 1, 0, 1, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string firmware = "AXN_1.0-B_1.3_C01,0001,SIMLOGGER,1.000";
    std::string item9 = "9F,0,1234";
};

struct MtkLoggerFaults {
    bool silent = false;
    int replyDelayMs = 0;
    bool chatter = false;  // an unrelated NMEA sentence before every reply
    // Keyed by the start of a command ("PMTK182,7"): the next n replies to it are left out, or garbled.
    std::map<std::string, int> dropReplies;
    std::map<std::string, int> garbleReplies;
    // Commands answered with the failure flag instead of success.
    std::vector<std::string> refuse;
    // Unplugged after answering this many memory reads (-1: never).
    int vanishAfterReads = -1;
};

class MtkLoggerSim : public PtyDevice {
public:
    static constexpr std::size_t kMemorySize = 0x200000;

    // `memory` is the start of the logger's memory; the rest reads erased (0xFF).
    explicit MtkLoggerSim(const std::string& memory);
    ~MtkLoggerSim() override;

    void Configure(const std::function<void(MtkLoggerSettings&, MtkLoggerFaults&)>& change);
    MtkLoggerSettings Settings() const;
    std::string Memory() const;
    // The bodies of the commands received, in order ("PMTK182,1,3,100"); a sentence with a wrong
    // checksum is listed as "BAD:" and its text.
    std::vector<std::string> Commands() const;
    int MemoryReads() const;

protected:
    void Serve() override;

private:
    void Handle(const std::string& body);
    void Reply(const std::string& command, const std::string& body);
    std::string Item(int item) const;
    void SendMemory(std::size_t address, std::size_t length, const std::string& command);

    mutable std::mutex mutex_;
    MtkLoggerSettings settings_;
    MtkLoggerFaults faults_;
    std::string memory_;
    std::vector<std::string> commands_;
    int memoryReads_ = 0;
};

// "$" + body + "*hh" + CR LF.
std::string NmeaSentence(const std::string& body);

}  // namespace velarun::sim
