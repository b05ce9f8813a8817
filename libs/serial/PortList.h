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

// The entry the port dialogs put first when a device may also be reached over USB.
inline constexpr const char* kUsbEntry = "USB";

// One drop-down text: the port name padded to 7 characters, a blank and the description. Unlike
// the 7-character cut of short COM names, the name stays whole: ttyUSB10 cut to 7 would read as
// ttyUSB1.
std::string PortChoiceText(const PortEntry& port);
// The drop-down texts of a port dialog, "USB" first when asked for.
std::vector<std::string> PortChoiceTexts(const std::vector<PortEntry>& ports, bool withUsbEntry);
// The port a stored choice names: 1 is the first listed port; 0 ("USB") and numbers past the
// list name none.
const PortEntry* PortForChoice(const std::vector<PortEntry>& ports, int choice);

// Order of port names: text compared character by character, runs of digits by their value.
bool PortNameLess(const std::string& a, const std::string& b);

}  // namespace serial
