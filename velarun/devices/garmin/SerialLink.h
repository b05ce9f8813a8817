#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "libs/serial/SerialPort.h"
#include "velarun/devices/garmin/GarminLink.h"
#include "velarun/devices/garmin/LinkTiming.h"
#include "velarun/devices/garmin/SerialFraming.h"
#include "velarun/platform/UserInterface.h"

namespace velarun::garmin {

// The serial link: DLE frames at 9600 baud, every packet acknowledged by the other side.
class SerialLink : public Link {
public:
    explicit SerialLink(LinkTiming timing = {});
    ~SerialLink() override;

    // Opens the port, sets 9600 8N1 and stops whatever transfer the receiver was in. Shows the
    // message of the step that failed.
    bool start(const std::string& devicePath, UserInterface& ui);
    void close();

    bool send(const Packet& packet) override;
    std::optional<Packet> receive() override;
    bool isUsb() const override { return false; }
    const char* lastError() const override { return lastError_; }

private:
    std::optional<Packet> readPacket(std::chrono::milliseconds timeout);
    bool write(const Packet& packet);

    LinkTiming timing_;
    serial::SerialPort port_;
    SerialFrameDecoder decoder_;
    Bytes pending_;
    std::size_t pendingAt_ = 0;
    const char* lastError_ = "";
};

}  // namespace velarun::garmin
