#pragma once
// The program's serial link: one port opened exclusively, 8N1 without flow control, single-byte
// reads that the callers poll, buffered writes. The port itself is the termios port shared with
// the console tool; this class adds the read time-outs the protocols ask for and the messages.
//
// One thread may read while another closes: every use of the port is serialised, and a read on
// a closed port fails like a byte that has not arrived yet.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "libs/serial/SerialPort.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Read time-outs in milliseconds, as the links give them: a read of n bytes waits at most
// totalMultiplier x n + totalConstant. The write values are kept for completeness; writes wait
// for a stalled device as the port does.
struct SerialTimeouts {
    unsigned readInterval = 0;
    unsigned readTotalMultiplier = 0;
    unsigned readTotalConstant = 0;
    unsigned writeTotalMultiplier = 0;
    unsigned writeTotalConstant = 0;
};

class CSerialCom {
public:
    // How long a read waits while no time-outs were set. Reads never block for good: a silent
    // device would otherwise hold its reader (and whoever waits for it) forever.
    static constexpr std::chrono::milliseconds kDefaultReadWait{20};

    explicit CSerialCom(UserInterface& ui) : ui_(ui) {}
    ~CSerialCom() { Close(); }
    CSerialCom(const CSerialCom&) = delete;
    CSerialCom& operator=(const CSerialCom&) = delete;

    // Opens an existing port (a device path such as /dev/ttyUSB0) for reading and writing,
    // shared with nobody. No message: the callers say it in their own words.
    bool Open(const std::string& devicePath);
    // Line settings. Every link is 8N1 (byte size 8, no parity check, parity 0, stop bits 0);
    // other framings are refused like a setting the driver rejects. Failures show their message
    // and close the port.
    bool Configure(unsigned baudRate, int byteSize = 8, int parityCheck = 0, int parity = 0, int stopBits = 0);
    // Read and write time-outs in milliseconds. Fails without a message on a closed port.
    bool SetTimeouts(unsigned readInterval, unsigned readTotalMultiplier, unsigned readTotalConstant,
                     unsigned writeTotalMultiplier, unsigned writeTotalConstant);
    // One byte; false (and `byte` 0) when none came in the read time-out or the port is closed.
    bool ReadByte(std::uint8_t& byte);
    bool Write(const void* data, std::size_t count);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Bytes the last write handed to the port.
    std::size_t BytesWritten() const { return bytesWritten_; }
    void Close();
    bool IsOpen() const;

private:
    std::chrono::milliseconds ReadWait() const;

    UserInterface& ui_;
    mutable std::mutex mutex_;
    serial::SerialPort port_;
    bool timeoutsSet_ = false;
    SerialTimeouts timeouts_;
    std::size_t bytesWritten_ = 0;
};

}  // namespace velarun
