/*
 * Lists serial ports from sysfs and keeps each tty whose device link resolves, dropping
 * placeholders on the platform bus. Each port is described by its driver and, when a USB device
 * sits above it, its manufacturer and product. The list is ordered with PortNameLess. The choice
 * functions build the drop-down texts and map a stored choice back, with choice 1 as the first
 * port.
 */
#include "libs/serial/PortList.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace serial {

namespace fs = std::filesystem;

namespace {

std::string LinkTargetName(const fs::path& link) {
    std::error_code ec;
    fs::path target = fs::canonical(link, ec);
    // A link that cannot be resolved gives the empty string, which callers read as no subsystem or
    // no driver.
    return ec ? std::string() : target.filename().string();
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// Newer kernels put a "serial-base" port object between the tty and the hardware; the driver and the
// bus of interest belong to the hardware above it.
fs::path HardwareDevice(fs::path device) {
    for (int depth = 0; depth < 4 && LinkTargetName(device / "subsystem") == "serial-base"; ++depth) {
        device = device.parent_path();
    }
    return device;
}

std::string UsbProductText(fs::path device) {
    // Climbs at most four levels and stops at the root; the first directory holding an idVendor
    // file counts as the USB device, and its manufacturer and product are joined by a blank, or
    // either one alone when the other is empty.
    for (int depth = 0; depth < 4 && !device.empty() && device != device.root_path(); ++depth) {
        std::error_code ec;
        if (fs::exists(device / "idVendor", ec)) {
            std::string manufacturer = FirstLine(device / "manufacturer");
            std::string product = FirstLine(device / "product");
            if (manufacturer.empty()) return product;
            if (product.empty()) return manufacturer;
            return manufacturer + " " + product;
        }
        device = device.parent_path();
    }
    return {};
}

bool DescribePort(const fs::path& ttyDir, std::string& description) {
    std::error_code ec;
    fs::path device = fs::canonical(ttyDir / "device", ec);
    if (ec) return false;  // virtual terminals and pseudo-terminals have no device
    device = HardwareDevice(device);
    const std::string subsystem = LinkTargetName(device / "subsystem");
    // Legacy 8250 placeholders hang on the platform bus whether or not a UART exists.
    if (subsystem == "platform") return false;
    std::string driver = LinkTargetName(device / "driver");
    // Without a driver link, the subsystem name takes its place.
    if (driver.empty()) driver = subsystem;
    const std::string usb = UsbProductText(device);
    description = usb.empty() ? driver : usb + " (" + driver + ")";
    return true;
}

std::size_t DigitRunEnd(const std::string& s, std::size_t i) {
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

}  // namespace

bool PortNameLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (digitA && digitB) {
            std::size_t endA = DigitRunEnd(a, i);
            std::size_t endB = DigitRunEnd(b, j);
            std::size_t startA = i;
            std::size_t startB = j;
            while (startA + 1 < endA && a[startA] == '0') ++startA;
            while (startB + 1 < endB && b[startB] == '0') ++startB;
            if (endA - startA != endB - startB) return endA - startA < endB - startB;
            int order = a.compare(startA, endA - startA, b, startB, endB - startB);
            if (order != 0) return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // When one name runs out first, the one with fewer characters left is smaller; equal
    // remainders mean neither is less.
    return a.size() - i < b.size() - j;
}

std::vector<PortEntry> ListSerialPorts(const fs::path& sysClassTty, const fs::path& devDir) {
    std::vector<PortEntry> ports;
    std::error_code ec;
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        PortEntry entry;
        if (!DescribePort(it->path(), entry.description)) continue;
        entry.name = it->path().filename().string();
        entry.devicePath = (devDir / entry.name).string();
        ports.push_back(std::move(entry));
    }
    // The stable sort keeps directory order for names that PortNameLess treats as equal, such as
    // ttyS01 and ttyS1.
    std::stable_sort(ports.begin(), ports.end(),
                     [](const PortEntry& a, const PortEntry& b) { return PortNameLess(a.name, b.name); });
    return ports;
}

std::string PortChoiceText(const PortEntry& port) {
    std::string text = port.name;
    // Short names are padded to seven characters, so "ttyS0" gains two blanks; longer names are
    // kept whole.
    if (text.size() < 7) text.append(7 - text.size(), ' ');
    return text + " " + port.description;
}

std::vector<std::string> PortChoiceTexts(const std::vector<PortEntry>& ports, bool withUsbEntry) {
    std::vector<std::string> texts;
    if (withUsbEntry) texts.emplace_back(kUsbEntry);
    for (const PortEntry& port : ports) texts.push_back(PortChoiceText(port));
    return texts;
}

const PortEntry* PortForChoice(const std::vector<PortEntry>& ports, int choice) {
    if (choice < 1 || static_cast<std::size_t>(choice) > ports.size()) return nullptr;
    return &ports[static_cast<std::size_t>(choice) - 1];
}

}  // namespace serial
