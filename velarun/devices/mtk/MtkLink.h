#pragma once
// The command and reply exchange with an MTK logger over the program's serial port.

#include <chrono>
#include <optional>
#include <string>

#include "velarun/devices/mtk/MtkTimings.h"
#include "velarun/devices/serial/SerialCom.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

class MtkLink {
public:
    static constexpr unsigned kBaudRate = 115200;
    static constexpr std::size_t kReplyCapacity = 2079;

    MtkLink(CSerialCom& port, UserInterface& ui, const MtkTimings& timings) : port_(port), ui_(ui), timings_(timings) {}

    // Opens and configures the port and checks that an MTK logger answers; shows why not and
    // leaves the port closed on failure. An empty path (no such entry in the port list) cannot
    // be opened.
    bool ConnectMtk(const std::string& devicePath);

    // One reply line: bytes before a "$" and every LF are dropped, the line ends at CR (not
    // stored) or when `capacity` bytes are stored. Waits at most `timeout`; true when at least
    // one byte of a line was stored, even if the line did not end.
    bool ReadReplyLine(std::string& line, std::size_t capacity, std::chrono::milliseconds timeout);
    // Sends the body ("$PMTK605") and waits for a line that answers to `prefix`; the reply
    // line, or nothing on time-out. A body of 5 characters or fewer is not sent and answers "".
    std::optional<std::string> SendCommand(const std::string& body, const std::string& prefix,
                                           std::chrono::milliseconds timeout);
    std::optional<std::string> SendCommand(const std::string& body, const std::string& prefix) {
        return SendCommand(body, prefix, timings_.reply);
    }
    // Sends the body as a sentence without awaiting anything; false when the port takes it not.
    bool Send(const std::string& body);
    // Sends and lets the logger talk for `wait` without looking at what it says.
    void SendAndWait(const std::string& body, std::chrono::milliseconds wait);

    // The value of a query ("$PMTK182,2,<item>" awaiting "PMTK182,3,<item>").
    std::optional<std::string> QueryItem(int item);
    // Sets the log interval (tenths of a second) and the fix interval that follows it; shows
    // "could not set time-mode" when either is refused.
    bool SetLogInterval(int tenths);
    // The erase sequence: stop logging, read the format, erase, let the logger settle.
    void EraseMtkLog();

    void Pause(std::chrono::milliseconds pause) const;
    const MtkTimings& timings() const { return timings_; }
    CSerialCom& port() { return port_; }
    UserInterface& ui() { return ui_; }
    // True once a write failed: the device is gone.
    bool deviceLost() const { return deviceLost_; }

private:
    CSerialCom& port_;
    UserInterface& ui_;
    MtkTimings timings_;
    bool deviceLost_ = false;
};

}  // namespace velarun
