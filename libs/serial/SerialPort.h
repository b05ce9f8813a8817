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

// Why configuring the line failed: the settings could not be read from the driver, or the
// driver refused the new ones (an unsupported baud rate counts as refused).
enum class ConfigureStatus { Ok, ReadSettingsFailed, WriteSettingsFailed };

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
    // The same, telling which step failed.
    ConfigureStatus ConfigureLine(unsigned baudRate);
    // Waits at most `timeout` for data, then reads what is there (up to buffer.size()).
    // Returns the count read, 0 when nothing came in time, -1 on a closed port or a read error.
    long Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout);
    // One byte: waits at most `timeout` for it. False (and `byte` 0) when none came or the port is
    // closed or failed.
    bool ReadByte(std::uint8_t& byte, std::chrono::milliseconds timeout);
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
