#pragma once
// The operations of the command line. Each returns the run's return code.

#include <string>
#include <vector>

#include "orvosync/Device.h"
#include "orvosync/Environment.h"
#include "orvosync/Gpsbabel.h"

namespace orvosync {

// A device command: the arguments as given (program first) and the device on the chosen port.
struct DeviceCommand {
    const std::vector<std::string>& args;
    Environment& env;
    Device& device;
    Gpsbabel gpsbabel;

    const std::string& Arg(std::size_t i) const { return args[i]; }
};

int RunConnectionTest(DeviceCommand& cmd);  // -X
int RunVersionQuery(DeviceCommand& cmd);    // -V
int RunDeviceInfo(DeviceCommand& cmd);      // -I file
int RunServiceQuery(DeviceCommand& cmd);    // -M byte
int RunBackup(DeviceCommand& cmd);          // -B file
int RunRestore(DeviceCommand& cmd);         // -S file
int RunLoggerDownload(DeviceCommand& cmd);  // -L file
int RunServiceRead(DeviceCommand& cmd);     // -Y code address length file
int RunServiceWrite(DeviceCommand& cmd);    // -Z code address length file
int RunRead(DeviceCommand& cmd);            // -R type file
int RunWrite(DeviceCommand& cmd);           // -W type file
int RunDelete(DeviceCommand& cmd);          // -D type

// -F choice type input output
int RunConversion(const std::vector<std::string>& args, Environment& env);

// Connects, runs the body, disconnects; a failed connection is the result.
template <typename Body>
int WithConnection(Device& device, Body body) {
    if (const int connected = device.Connect(); connected != 0) return connected;
    const int result = body();
    device.Disconnect();
    return result;
}

}  // namespace orvosync
