/*
 * Drives a PMTK command and reply exchange over a serial port. Send writes one sentence,
 * ReadReplyLine assembles the next "$" line, and SendCommand keeps reading lines until one matches
 * the expected prefix or the time runs out. ConnectMtk must open the port before anything else is
 * sent. It also clears deviceLost_, which a failed write sets and SendAndWait consults. Queries,
 * the log interval and the erase sequence are built from these calls, with pauses taken from the
 * timings.
 */
#include "velarun/devices/mtk/MtkLink.h"

#include <thread>

#include "velarun/devices/mtk/MtkTexts.h"
#include "velarun/devices/mtk/PmtkSentence.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

bool MtkLink::ConnectMtk(const std::string& devicePath) {
    // Cleared on every connect, so a write failure from an earlier connection does not carry over.
    deviceLost_ = false;
    if (devicePath.empty() || !port_.Open(devicePath)) {
        ui_.showMessage(mtk_texts::kCannotOpenPort);
        return false;
    }
    if (!port_.Configure(kBaudRate)) {
        ui_.showMessage(mtk_texts::kCannotConfigurePort);
        port_.Close();
        return false;
    }
    // The firmware query is the probe: only a PMTK705 reply within the reply time counts as a
    // logger being present.
    if (!SendCommand("$PMTK605", "PMTK705,")) {
        ui_.showMessage(mtk_texts::kNoMtkFound);
        port_.Close();
        return false;
    }
    return true;
}

bool MtkLink::ReadReplyLine(std::string& line, std::size_t capacity, std::chrono::milliseconds timeout) {
    line.clear();
    const auto deadline = Clock::now() + timeout;
    bool begun = false;
    // The time-out holds also while bytes keep coming: a device that streams without ever
    // ending a line must not hold the reader.
    while (line.size() < capacity && Clock::now() < deadline) {
        std::uint8_t byte = 0;
        // A failed read does not end the line; it is retried until the deadline.
        if (!port_.ReadByte(byte)) continue;
        if (byte == '\n') continue;
        if (!begun) {
            if (byte != '$') continue;
            begun = true;
        }
        if (byte == '\r') return true;
        line.push_back(static_cast<char>(byte));
    }
    return !line.empty();
}

std::optional<std::string> MtkLink::SendCommand(const std::string& body, const std::string& prefix,
                                                std::chrono::milliseconds timeout) {
    if (body.size() <= 5) return std::string();
    // At least 1 ms, so a zero or negative time-out never puts the deadline before now.
    const auto deadline = Clock::now() + std::max(timeout, std::chrono::milliseconds(1));
    if (!Send(body)) return std::nullopt;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        // Lines that do not match, such as other sentences the logger sends, are dropped, and
        // reading goes on with the time still left.
        if (ReadReplyLine(line, kReplyCapacity, left) && pmtk::matches(line, prefix)) return line;
    }
}

bool MtkLink::Send(const std::string& body) {
    if (port_.Write(pmtk::sentence(body))) return true;
    deviceLost_ = true;
    return false;
}

void MtkLink::SendAndWait(const std::string& body, std::chrono::milliseconds wait) {
    // The deadline is taken before sending, so the time spent sending counts toward `wait`.
    const auto deadline = Clock::now() + wait;
    Send(body);
    std::string line;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // When nothing came and the device is gone, sleeping out the rest of the wait avoids
        // spinning on a dead port. The deadline is then past, so the loop ends.
        if (!ReadReplyLine(line, kReplyCapacity, left) && deviceLost_) Pause(left);
    }
}

std::optional<std::string> MtkLink::QueryItem(int item) {
    const std::string prefix = format("PMTK182,3,%d", item);
    const auto reply = SendCommand(format("$PMTK182,2,%d", item), prefix);
    if (!reply) return std::nullopt;
    return pmtk::replyValue(*reply, prefix);
}

bool MtkLink::SetLogInterval(int tenths) {
    // With tenths 10 this sends "$PMTK182,1,3,010" and then "$PMTK300,1000,0,0,0,0", since the fix
    // interval goes in milliseconds (tenths times 100). The second command is sent only after the
    // first is acknowledged.
    if (!SendCommand(format("$PMTK182,1,3,%03d", tenths), "PMTK001,182,1,3")) {
        ui_.showMessage(mtk_texts::kCannotSetTime);
        return false;
    }
    Pause(timings_.shortPause);
    if (!SendCommand(format("$PMTK300,%d,0,0,0,0", tenths * 100), "PMTK001,300,3")) {
        ui_.showMessage(mtk_texts::kCannotSetTime);
        return false;
    }
    return true;
}

void MtkLink::EraseMtkLog() {
    // No send or reply in this sequence is checked; a failed write still shows in deviceLost().
    SendAndWait("$PMTK182,5", timings_.reply);
    Pause(timings_.erasePause);
    SendCommand("$PMTK182,2,2", "PMTK182,3,2");
    Pause(timings_.erasePause);
    SendAndWait("$PMTK182,6,1", timings_.eraseWait);
    Pause(timings_.eraseSettle);
}

void MtkLink::Pause(std::chrono::milliseconds pause) const { std::this_thread::sleep_for(pause); }

}  // namespace velarun
