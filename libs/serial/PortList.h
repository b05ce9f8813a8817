#pragma once
// The serial ports of this computer as the port dialogs and the console tool number them:
// every tty with a real device behind it, sorted by name (numbers compared as numbers, so ttyUSB2
// comes before ttyUSB10), each with a short description of its driver or USB device.

#include <filesystem>
#include <string>
#include <vector>

namespace serial {

struct PortEntry {
    std::string name;         // "ttyUSB0"
    std::string devicePath;   // "/dev/ttyUSB0"
    std::string description;  // "CP2102 USB to UART Bridge Controller (cp210x)", or the driver name
};

// sysClassTty and devDir are parameters so that tests can list a tree of their own.
std::vector<PortEntry> ListSerialPorts(const std::filesystem::path& sysClassTty = "/sys/class/tty",
                                       const std::filesystem::path& devDir = "/dev");

// Order of port names: text compared character by character, runs of digits by their value.
bool PortNameLess(const std::string& a, const std::string& b);

}  // namespace serial
