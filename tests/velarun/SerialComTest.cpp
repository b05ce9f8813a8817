// The program's serial port class on a pseudo-terminal: framing, time-outs, failures and their
// messages; and the port list's drop-down texts.

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

#include "libs/serial/PortList.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedUserInterface.h"
#include "velarun/devices/serial/SerialCom.h"

namespace velarun {
namespace {

TEST(SerialCom, ReadsSingleBytesWithinItsTimeouts) {
    testing::PseudoTerminal pty;
    testing::ScriptedUserInterface ui;
    CSerialCom port(ui);
    std::uint8_t byte = 0x55;
    EXPECT_FALSE(port.ReadByte(byte));  // closed: fails with a zero byte
    EXPECT_EQ(byte, 0);
    EXPECT_FALSE(port.SetTimeouts(0, 40, 6, 40, 10));

    ASSERT_TRUE(port.Open(pty.path));
    ASSERT_TRUE(port.Configure(9600));
    ASSERT_EQ(write(pty.master, "\x00\xA5", 2), 2);
    EXPECT_TRUE(port.ReadByte(byte));
    EXPECT_EQ(byte, 0x00);
    EXPECT_TRUE(port.ReadByte(byte));
    EXPECT_EQ(byte, 0xA5);

    // Time-outs set: a missing byte is waited for multiplier + constant milliseconds.
    ASSERT_TRUE(port.SetTimeouts(0, 40, 60, 40, 10));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(port.ReadByte(byte));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(95));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));

    EXPECT_TRUE(port.Write(std::string("$PMTK605*31\r\n")));
    EXPECT_EQ(port.BytesWritten(), 13u);
    char got[13] = {};
    ASSERT_EQ(read(pty.master, got, sizeof got), 13);
    EXPECT_EQ(std::string(got, 13), "$PMTK605*31\r\n");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SerialCom, RefusedLineSettingsCloseThePortWithTheirMessage) {
    testing::PseudoTerminal pty;
    testing::ScriptedUserInterface ui;
    CSerialCom port(ui);
    EXPECT_FALSE(port.Configure(9600));  // nothing open: the settings cannot be read
    ASSERT_TRUE(port.Open(pty.path));
    EXPECT_FALSE(port.Configure(9600, 7));  // only 8N1 is spoken
    EXPECT_FALSE(port.IsOpen());
    port.Close();  // harmless once closed
    ASSERT_TRUE(port.Open(pty.path));
    EXPECT_FALSE(port.Configure(12345));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"GetCommState Error", "SetCommState Error", "SetCommState Error"}));
    ASSERT_TRUE(port.Open(pty.path));
    EXPECT_TRUE(port.Configure(14400));  // a rate without a termios constant
}

TEST(PortList, ChoiceTextsAndLookup) {
    const std::vector<serial::PortEntry> ports = {
        {"ttyS0", "/dev/ttyS0", "serial"}, {"ttyUSB10", "/dev/ttyUSB10", "Silicon Labs CP2102 (cp210x)"}};
    EXPECT_EQ(serial::PortChoiceTexts(ports, true),
              (std::vector<std::string>{"USB", "ttyS0   serial", "ttyUSB10 Silicon Labs CP2102 (cp210x)"}));
    EXPECT_EQ(serial::PortChoiceTexts({}, false), std::vector<std::string>{});
    EXPECT_EQ(serial::PortForChoice(ports, 2)->devicePath, "/dev/ttyUSB10");
    EXPECT_EQ(serial::PortForChoice(ports, 0), nullptr);  // "USB"
    EXPECT_EQ(serial::PortForChoice(ports, 3), nullptr);
}

}  // namespace
}  // namespace velarun
