/*
 * Wraps one serial port for the program, taking the mutex on each call that touches the port.
 * Open, Configure and SetTimeouts are called in that order on a fresh port, and Close or a new
 * Open drops the time-outs so reads fall back to the default wait. Failures in Configure show a
 * message and close the port.
 */
#include "velarun/devices/serial/SerialCom.h"

#include <span>

#include "velarun/devices/serial/SerialTexts.h"

namespace velarun {

bool CSerialCom::Open(const std::string& devicePath) {
    std::lock_guard lock(mutex_);
    // A newly opened port reads with the default wait until SetTimeouts is called on it.
    timeoutsSet_ = false;
    return port_.Open(devicePath);
}

bool CSerialCom::Configure(unsigned baudRate, int byteSize, int parityCheck, int parity, int stopBits) {
    std::unique_lock lock(mutex_);
    serial::ConfigureStatus status = serial::ConfigureStatus::ReadSettingsFailed;
    if (port_.IsOpen()) {
        // Only bit 0 of parityCheck is tested, so other bits of that value do not cause a refusal.
        const bool eightNoneOne = byteSize == 8 && (parityCheck & 1) == 0 && parity == 0 && stopBits == 0;
        status = eightNoneOne ? port_.ConfigureLine(baudRate) : serial::ConfigureStatus::WriteSettingsFailed;
    }
    if (status == serial::ConfigureStatus::Ok) return true;
    // The port is closed while the lock is still held, and the lock is released before the message
    // so the dialog never blocks other threads waiting on the port.
    port_.Close();
    lock.unlock();
    ui_.showMessage(status == serial::ConfigureStatus::ReadSettingsFailed ? serial_texts::kGetCommStateError
                                                                          : serial_texts::kSetCommStateError);
    return false;
}

bool CSerialCom::SetTimeouts(unsigned readInterval, unsigned readTotalMultiplier, unsigned readTotalConstant,
                             unsigned writeTotalMultiplier, unsigned writeTotalConstant) {
    std::lock_guard lock(mutex_);
    if (!port_.IsOpen()) return false;
    timeouts_ = {readInterval, readTotalMultiplier, readTotalConstant, writeTotalMultiplier, writeTotalConstant};
    timeoutsSet_ = true;
    return true;
}

std::chrono::milliseconds CSerialCom::ReadWait() const {
    if (!timeoutsSet_) return kDefaultReadWait;
    // A single-byte read waits multiplier × 1 + constant; with 10 and 50 it waits 60 ms.
    return std::chrono::milliseconds(timeouts_.readTotalMultiplier + timeouts_.readTotalConstant);
}

bool CSerialCom::ReadByte(std::uint8_t& byte) {
    byte = 0;
    std::lock_guard lock(mutex_);
    return port_.ReadByte(byte, ReadWait());
}

bool CSerialCom::Write(const void* data, std::size_t count) {
    std::lock_guard lock(mutex_);
    // Cleared first so a failed write reports 0 bytes written.
    bytesWritten_ = 0;
    const bool written = port_.Write(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), count));
    if (written) bytesWritten_ = count;
    return written;
}

void CSerialCom::Close() {
    std::lock_guard lock(mutex_);
    port_.Close();
    timeoutsSet_ = false;
}

bool CSerialCom::IsOpen() const {
    std::lock_guard lock(mutex_);
    return port_.IsOpen();
}

}  // namespace velarun
