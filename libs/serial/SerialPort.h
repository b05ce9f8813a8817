#pragma once
// One serial port opened exclusively: 8 data bits, no parity, one stop bit, no flow control, raw bytes.
// Works on real ttys and on pseudo-terminals. Reads wait for the first byte at most a given time.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace serial {

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing device for reading and writing and claims it exclusively.
    // The line settings found on the device are kept and put back by Close.
    bool Open(const std::string& devicePath);
    // Raw 8N1 at the given baud rate, no hardware or software flow control.
    bool Configure(unsigned baudRate);
    // Waits at most `timeout` for data, then reads what is there (up to buffer.size()).
    // Returns the count read, 0 when nothing came in time, -1 on a closed port or a read error.
    long Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout);
    // Writes every byte (partial writes are continued); false on a closed port, a write error or a
    // device that accepts nothing for two seconds.
    bool Write(std::span<const std::uint8_t> data);
    // Discards received bytes not read yet.
    void PurgeInput();
    // Puts the line settings back, releases the exclusive claim and closes. Harmless when closed.
    void Close();

    bool IsOpen() const;
    const std::string& DevicePath() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace serial
