// The termios port on a pseudo-terminal, and the sorted port list from a tree shaped like sysfs.

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <termios.h>
#include <unistd.h>

#include "ToolHarness.h"
#include "libs/serial/PortList.h"
#include "libs/serial/SerialPort.h"
#include "support/PseudoTerminal.h"

namespace orvotest {
namespace {

namespace fs = std::filesystem;

// Tests serial::SerialPort against a pseudo-terminal and serial::ListSerialPorts against a fake
// sysfs tree. The port tests call Open before Configure and check the results on the slave side
// with termios. They expect raw eight-bit transfers without flow control and a read that waits out
// its timeout. They also expect a second Open to be refused while the first holds the device, and
// Close to restore the earlier settings. FakeSysfs builds, inside a TempDir, a class/tty folder
// whose device links lead to USB, platform and PNP device folders with subsystem and driver links.
// The listing test expects only three of its five tty entries, in natural name order, with
// descriptions taken from those folders.
TEST(SerialPort, OpensExclusivelyReadsWithTimeoutAndWrites) {
    velarun::testing::PseudoTerminal pty;
    serial::SerialPort port;
    ASSERT_TRUE(port.Open(pty.path));
    ASSERT_TRUE(port.Configure(115200));
    serial::SerialPort second;
    EXPECT_FALSE(second.Open(pty.path));  // claimed by the first

    std::uint8_t buffer[16];
    // A 30 ms read with nothing sent returns 0 and must not come back early; the 25 ms bound
    // leaves room for clock granularity.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Read(buffer, std::chrono::milliseconds(30)), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

    const std::uint8_t raw[] = {0x0D, 0x0A, 0x03, 0x11, 0x7F};  // bytes a cooked line would change or eat
    ASSERT_EQ(write(pty.master, raw, sizeof raw), static_cast<ssize_t>(sizeof raw));
    // All five bytes arrive unchanged, so the port runs without line processing or software flow
    // control.
    ASSERT_EQ(port.Read(buffer, std::chrono::milliseconds(500)), 5);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 5), std::vector<std::uint8_t>(raw, raw + 5));

    const std::uint8_t out[] = {0x0A, 0xA0, 0xA2};
    ASSERT_TRUE(port.Write(out));
    std::uint8_t got[3] = {};
    ASSERT_EQ(read(pty.master, got, 3), 3);
    EXPECT_EQ(got[0], 0x0A);  // no CR inserted on output

    // Read back from the slave side: 8 data bits, no parity, one stop bit and no hardware flow
    // control.
    termios settings{};
    tcgetattr(pty.slave, &settings);
    EXPECT_EQ(cfgetospeed(&settings), B115200);
    EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
}

TEST(SerialPort, CloseRestoresSettingsAndReleasesTheClaim) {
    velarun::testing::PseudoTerminal pty;
    termios before{};
    // Settings taken before the port touches the device, for comparison after Close.
    tcgetattr(pty.slave, &before);
    serial::SerialPort port;
    ASSERT_TRUE(port.Open(pty.path));
    ASSERT_TRUE(port.Configure(9600));
    port.Close();
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    std::uint8_t b;
    // A closed port reads -1 and refuses writes.
    EXPECT_EQ(port.Read(std::span<std::uint8_t>(&b, 1), std::chrono::milliseconds(1)), -1);
    EXPECT_FALSE(port.Write(std::span<const std::uint8_t>(&b, 1)));
    EXPECT_TRUE(port.Open(pty.path));  // opens again after the claim was released
}

TEST(SerialPort, MissingDeviceAndUnsupportedBaudFail) {
    serial::SerialPort port;
    EXPECT_FALSE(port.Open("/nonexistent/ttyUSB9"));
    EXPECT_FALSE(port.IsOpen());
    velarun::testing::PseudoTerminal pty;
    ASSERT_TRUE(port.Open(pty.path));
    // 12345 is not a supported speed, so Configure fails even on an open port.
    EXPECT_FALSE(port.Configure(12345));
}

TEST(SerialPort, NonTerminalIsRefused) {
    TempDir dir;
    WriteText(dir.Path("plain"), "x");
    serial::SerialPort port;
    // A regular file can be opened but is not a terminal, so Open refuses it.
    EXPECT_FALSE(port.Open(dir.Path("plain")));
}

// A fake /sys/class/tty: ttyUSB10, ttyUSB2 (USB adapters), ttyS0 on a legacy platform placeholder,
// ttyS1 on a PNP UART behind a serial-base port object, and tty1 without a device.
class FakeSysfs {
public:
    FakeSysfs() {
        const fs::path devices = Path("devices");
        const fs::path bus = Path("bus");
        // Bus and driver folders exist so the subsystem and driver links made below have real
        // targets.
        for (const char* b : {"usb-serial", "platform", "pnp", "serial-base", "usb"}) fs::create_directories(bus / b);
        fs::create_directories(Path("drivers/cp210x"));
        fs::create_directories(Path("drivers/serial"));
        fs::create_directories(Path("drivers/port"));
        fs::create_directories(Path("class/tty"));

        const fs::path usbDevice = devices / "usb1" / "1-1";
        fs::create_directories(usbDevice);
        // Vendor, manufacturer and product sit on the USB device two levels above each tty device;
        // the expected description joins manufacturer and product with the driver name in
        // brackets.
        WriteText((usbDevice / "idVendor").string(), "10c4\n");
        WriteText((usbDevice / "manufacturer").string(), "Silicon Labs\n");
        WriteText((usbDevice / "product").string(), "CP2102 Bridge\n");
        for (const char* name : {"ttyUSB10", "ttyUSB2"}) {
            const fs::path serialDevice = usbDevice / "1-1:1.0" / name;
            fs::create_directories(serialDevice);
            fs::create_directory_symlink(bus / "usb-serial", serialDevice / "subsystem");
            fs::create_directory_symlink(Path("drivers/cp210x"), serialDevice / "driver");
            AddTty(name, serialDevice);
        }
        // ttyS0's device has a platform subsystem link and no driver link; the listing test
        // expects it to be left out.
        const fs::path platform = devices / "platform" / "serial8250";
        fs::create_directories(platform);
        fs::create_directory_symlink(bus / "platform", platform / "subsystem");
        AddTty("ttyS0", platform);

        const fs::path pnp = devices / "pnp0" / "00:01";
        // Both port object folders link to the serial-base bus and the tty hangs off the inner
        // one, while the driver link is only on the PNP device, whose driver name is the expected
        // description.
        const fs::path portObject = pnp / "00:01:0" / "00:01:0.0";
        fs::create_directories(portObject);
        fs::create_directory_symlink(bus / "pnp", pnp / "subsystem");
        fs::create_directory_symlink(Path("drivers/serial"), pnp / "driver");
        fs::create_directory_symlink(bus / "serial-base", portObject / "subsystem");
        fs::create_directory_symlink(bus / "serial-base", portObject.parent_path() / "subsystem");
        AddTty("ttyS1", portObject);
        // tty1 gets a folder but no device link, and is expected not to be listed.
        fs::create_directories(Path("class/tty/tty1"));
    }
    // Location inside the fake tree; the TempDir removes the whole tree on destruction.
    fs::path Path(const std::string& p) const { return fs::path(dir_.Path(p)); }

private:
    void AddTty(const std::string& name, const fs::path& device) {
        fs::create_directories(Path("class/tty") / name);
        // The device link is what ties a class/tty entry to its device folder.
        fs::create_directory_symlink(device, Path("class/tty") / name / "device");
    }
    TempDir dir_;
};

TEST(PortList, ListsRealPortsSortedByNameWithDescriptions) {
    FakeSysfs sysfs;
    // The second argument is the folder that devicePath values are built under, giving /dev/ttyS1.
    const std::vector<serial::PortEntry> ports = serial::ListSerialPorts(sysfs.Path("class/tty"), "/dev");
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].name, "ttyS1");
    EXPECT_EQ(ports[0].devicePath, "/dev/ttyS1");
    EXPECT_EQ(ports[0].description, "serial");
    // ttyUSB2 comes before ttyUSB10 because the numbers compare by value.
    EXPECT_EQ(ports[1].name, "ttyUSB2");
    EXPECT_EQ(ports[1].description, "Silicon Labs CP2102 Bridge (cp210x)");
    EXPECT_EQ(ports[2].name, "ttyUSB10");
}

TEST(PortList, NamesCompareNumbersByValue) {
    EXPECT_TRUE(serial::PortNameLess("ttyUSB2", "ttyUSB10"));
    EXPECT_FALSE(serial::PortNameLess("ttyUSB10", "ttyUSB2"));
    EXPECT_TRUE(serial::PortNameLess("ttyACM9", "ttyS0"));
    // A name that is a prefix of another sorts first.
    EXPECT_TRUE(serial::PortNameLess("ttyS1", "ttyS1a"));
    // Neither ttyS01 nor ttyS1 is less than the other: leading zeros do not change the value.
    EXPECT_FALSE(serial::PortNameLess("ttyS01", "ttyS1"));
    EXPECT_FALSE(serial::PortNameLess("ttyS1", "ttyS01"));
    // A missing class folder gives an empty list, not an error.
    EXPECT_TRUE(serial::ListSerialPorts("/nonexistent/sys/class/tty").empty());
}

}  // namespace
}  // namespace orvotest
