#pragma once
// The live logger's link: the serial port and the reader thread that assembles sentences and
// hands each one over.

#include <atomic>
#include <string>
#include <thread>

#include "velarun/devices/nmealog/SentenceHandOver.h"
#include "velarun/devices/serial/SerialCom.h"

namespace velarun {

enum class LinkStart { Started, OpenFailed, ConfigureFailed, ThreadFailed };

class NmeaLogLink {
public:
    explicit NmeaLogLink(UserInterface& ui) : port_(ui) {}
    ~NmeaLogLink() { Shutdown(); }
    NmeaLogLink(const NmeaLogLink&) = delete;
    NmeaLogLink& operator=(const NmeaLogLink&) = delete;

    // (Re)opens the port at `baud`, 8N1, and starts the reader. A reader still running is ended
    // first and the port closed.
    LinkStart Start(const std::string& devicePath, unsigned baud);
    // Ends the reader (waiting for it at most `patience`) and closes the port.
    void Shutdown(std::chrono::milliseconds patience = std::chrono::milliseconds(10000));

    SentenceHandOver& handOver() { return handOver_; }
    bool portOpen() const { return port_.IsOpen(); }
    bool readerRunning() const { return running_; }

private:
    void StopReader(std::chrono::milliseconds patience);
    void Read();

    CSerialCom port_;
    SentenceHandOver handOver_;
    std::thread reader_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequest_{false};
};

}  // namespace velarun
