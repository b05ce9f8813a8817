#pragma once
// One logger session: the connection handshake, simple queries and the information record.
// Every device command connects first and disconnects before the result line.

#include <cstdint>
#include <string>
#include <vector>

#include "orvosync/DeviceInfo.h"
#include "orvosync/Link.h"
#include "orvosync/Progress.h"

namespace orvosync {

struct QueryReply {
    int result = 1;  // 0 received, 1 nothing arrived, 3 the packet was too long
    std::vector<std::uint8_t> packet;

    // The payload after the type byte.
    std::span<const std::uint8_t> Data() const;
};

struct InfoReply {
    int result = 2;  // 0 or ERROR_FILE when the device did not answer with its record
    DeviceInfo info;
};

class Device {
public:
    Device(std::string devicePath, const Timing& timing, Progress& progress);
    ~Device();

    // 0, ERROR_OPEN_PORT_FAILED, ERROR_NO_DEVICE_DETECTED or ERROR_FIRMWARE_OBSOLETE.
    int Connect();
    void Disconnect();

    QueryReply Query(std::uint8_t type);
    InfoReply QueryInfo();

    Link& link() { return link_; }
    Progress& progress() { return progress_; }
    const Timing& timing() const { return link_.timing(); }

private:
    std::string devicePath_;
    Link link_;
    Progress& progress_;
    bool connected_ = false;
};

}  // namespace orvosync
