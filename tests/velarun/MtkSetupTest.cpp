// The PMTK sentences, and the logger's settings read, changed and erased through a simulated
// logger on a pseudo-terminal.

#include <gtest/gtest.h>

#include <algorithm>

#include "MtkLoggerSim.h"
#include "support/MtkTestTimings.h"
#include "support/ScriptedUserInterface.h"
#include "velarun/devices/mtk/MtkSetup.h"
#include "velarun/devices/mtk/PmtkSentence.h"

namespace velarun {
namespace {

// The framing helpers. sentence() adds "*", two checksum hex digits and CRLF. matches() compares a
// reply with the whole expected body, including its last flag. replyValue() returns what follows
// the prefix, up to a "*" or the line end. If the prefix does not end in a comma, the comma after
// it is not part of the value.
TEST(PmtkSentence, ChecksumsValuesAndDataLines) {
    EXPECT_EQ(pmtk::sentence("$PMTK605"), "$PMTK605*31\r\n");
    EXPECT_EQ(pmtk::sentence("$PMTK182,7,00000000,00000400"), "$PMTK182,7,00000000,00000400*26\r\n");
    EXPECT_TRUE(pmtk::matches("$PMTK001,182,1,3*21", "PMTK001,182,1,3"));
    EXPECT_FALSE(pmtk::matches("$PMTK001,182,1,2*20", "PMTK001,182,1,3"));  // the failure flag
    // A reply with neither "$" nor "*" does not match, even though its text begins with the
    // expected body.
    EXPECT_FALSE(pmtk::matches("PMTK705,X", "PMTK705,"));
    EXPECT_EQ(pmtk::replyValue("$PMTK182,3,3,50*xx", "PMTK182,3,3"), "50");
    EXPECT_EQ(pmtk::replyValue("$PMTK705,AXN_1.0,0001*xx", "PMTK705,"), "AXN_1.0,0001");
    EXPECT_EQ(pmtk::replyValue("$PMTK182,3,7,2", "PMTK182,3,7,"), "2");

    // The address field gives 0x00010400 = 0x10400. The data "00FFa17" is read in hex pairs: 00,
    // FF and a1, with lowercase accepted. The seventh digit, 7, has no partner and is dropped.
    const auto line = pmtk::parseDataLine("$PMTK182,8,00010400,00FFa17*6B");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->address, 0x10400u);
    EXPECT_EQ(line->data, (std::vector<std::uint8_t>{0x00, 0xFF, 0xA1}));  // a last odd digit is no byte
    // A non-hex digit in the address, a non-hex digit in the data, or a missing data field each
    // makes parseDataLine return nothing.
    EXPECT_FALSE(pmtk::parseDataLine("$PMTK182,8,0001G400,00*00"));
    EXPECT_FALSE(pmtk::parseDataLine("$PMTK182,8,00010400,0X*00"));
    EXPECT_FALSE(pmtk::parseDataLine("$PMTK182,8,000104"));
}

// Members are initialised in declaration order, and each one takes references to those above it
// (port uses ui; link uses port and ui; setup uses link). Reordering them would hand over objects
// that are not yet built. The sim is built from sixteen 0x01 bytes, and a fresh Open reports "16"
// bytes used.
struct SetupFixture : ::testing::Test {
    sim::MtkLoggerSim logger{std::string(16, '\x01')};
    testing::ScriptedUserInterface ui;
    CSerialCom port{ui};
    MtkLink link{port, ui, testing::fastMtkTimings()};
    MtkSetup setup{link};

    // The start index is clamped to the list size, so a mark beyond the end gives an empty list
    // rather than an iterator past end().
    std::vector<std::string> commandsSince(std::size_t first) const {
        const auto all = logger.Commands();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
};

// Traced values: logInterval 5 shows "0.5s", and logDistance 500 shows "50m". Speed 123 has no
// list entry and becomes index 0. Device mode 2 becomes view mode 1. Status 6 has bit value 2 set,
// so logging is shown as enabled. The six rates {0,2,0,3,4,5} are shown from positions 1, 3, 4 and
// 5 as {2,3,4,5}. Open also sets the port to 115200 baud and sends PMTK605 first.
TEST_F(SetupFixture, OpeningShowsTheLoggersSettings) {
    logger.Configure([](sim::MtkLoggerSettings& s, sim::MtkLoggerFaults& f) {
        s.logInterval = 5;
        s.logDistance = 500;
        s.logSpeed = 123;  // no list entry: "disable"
        s.logMode = 2;
        s.logStatus = 6;
        s.waas = 1;
        s.rates = {0, 2, 0, 3, 4, 5};
        f.chatter = true;  // other sentences between the replies are passed over
    });
    ASSERT_TRUE(setup.Open(logger.DevicePath()));
    EXPECT_EQ(logger.ConfiguredBaud(), 115200u);
    const MtkSetupView& v = setup.view();
    EXPECT_EQ(v.records, "42");
    EXPECT_EQ(v.bytesUsed, "16");
    EXPECT_EQ(v.firmware, "AXN_1.0-B_1.3_C01,0001,SIMLOGGER,1.000");
    EXPECT_EQ(v.item9, "9F,0,1234");
    EXPECT_EQ(kMtkLogTimes[static_cast<std::size_t>(v.logTime)].text, std::string("0.5s"));
    EXPECT_EQ(kMtkLogRanges[static_cast<std::size_t>(v.logRange)].text, std::string("50m"));
    EXPECT_EQ(v.logSpeed, 0);
    EXPECT_EQ(v.logMode, 1);
    EXPECT_TRUE(v.logEnabled);
    EXPECT_TRUE(v.waasEnabled);
    EXPECT_EQ(v.rates, (std::array<int, 4>{2, 3, 4, 5}));
    EXPECT_TRUE(ui.messages.empty());
    const auto commands = logger.Commands();
    EXPECT_EQ(commands.front(), "PMTK605");
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("BAD:"); }));
    setup.Close();
    EXPECT_FALSE(port.IsOpen());
}

// The replies to queries 8, 10, 3 and 9 are dropped and the reply to 7 is garbled. Every dropped
// figure shows "na", and logTime falls back to 0 even though the interval is 10. Without the
// query-7 status, WAAS is never read and no PMTK414 is sent.
TEST_F(SetupFixture, UnansweredQueriesShowNotAvailable) {
    logger.Configure([](sim::MtkLoggerSettings& s, sim::MtkLoggerFaults& f) {
        s.logInterval = 10;
        f.dropReplies = {{"PMTK182,2,8", 1}, {"PMTK182,2,10", 1}, {"PMTK182,2,3", 1}, {"PMTK182,2,9", 1}};
        f.garbleReplies = {{"PMTK182,2,7", 1}};
    });
    ASSERT_TRUE(setup.Open(logger.DevicePath()));
    const MtkSetupView& v = setup.view();
    EXPECT_EQ(v.bytesUsed, "na");
    EXPECT_EQ(v.records, "na");
    EXPECT_EQ(v.item9, "na");
    EXPECT_EQ(v.logTime, 0);
    // No log status: the rest is not read.
    EXPECT_FALSE(v.waasEnabled);
    const auto commands = logger.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PMTK414"), 0);
}

// Index 4 ("0.5s") is sent twice. It goes once to PMTK182,1,3 as "005" in the same units as
// logInterval, where 5 shows "0.5s". It goes once to PMTK300 as 500. Query 3 then reads the value
// back.
TEST_F(SetupFixture, ChangesAreSentAndReadBack) {
    ASSERT_TRUE(setup.Open(logger.DevicePath()));
    std::size_t mark = logger.Commands().size();
    setup.ChooseLogTime(4);  // "0.5s"
    EXPECT_EQ(commandsSince(mark), (std::vector<std::string>{"PMTK182,1,3,005", "PMTK300,500,0,0,0,0", "PMTK182,2,3"}));
    EXPECT_EQ(setup.view().logTime, 4);

    // Range index 2 stores 200, speed index 4 stores 1000, and view mode 1 stores device mode 2,
    // the reverse of the mapping read on Open.
    setup.ChooseLogRange(2);
    setup.ChooseLogSpeed(4);
    setup.ChooseLogMode(1);
    EXPECT_EQ(logger.Settings().logDistance, 200);
    EXPECT_EQ(logger.Settings().logSpeed, 1000);
    EXPECT_EQ(logger.Settings().logMode, 2);
    EXPECT_EQ(setup.view().logMode, 1);

    // Arrows: beyond 5 or below 0 the rate stays, but the rates are still sent (the logger
    // starts with RMC 1, GGA 1, GSA 1, GSV 5).
    for (int i = 0; i < 7; ++i) setup.StepRate(MtkRate::Gsv, +1);
    // The GSV rate is already 5, so all seven +1 steps leave it there, and each still sends a
    // PMTK314 with RMC 1. The first RMC -1 gives 0, and the second stays at 0, but both send. That
    // makes 7 + 2 = 9 PMTK314 sentences.
    setup.StepRate(MtkRate::Rmc, -1);
    setup.StepRate(MtkRate::Rmc, -1);
    EXPECT_EQ(setup.view().rates, (std::array<int, 4>{0, 1, 1, 5}));
    const auto commands = logger.Commands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PMTK314,0,1,0,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0"), 7);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "PMTK314,0,0,0,1,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0"), 2);
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("PMTK314"); }), 9);

    // Disabling logging clears the status bit with value 2, the same bit Open reads as logEnabled.
    setup.SetLogging(false);
    EXPECT_FALSE(setup.view().logEnabled);
    EXPECT_EQ(logger.Settings().logStatus & 2, 0);
    setup.SetWaas(true);
    EXPECT_TRUE(setup.view().waasEnabled);
    EXPECT_EQ(logger.Settings().waas, 1);
    EXPECT_TRUE(ui.messages.empty());
}

// The sim answers each refused prefix with a failure. Each of the four Choose calls shows its own
// message. The log-mode change goes under the refused PMTK182,1 prefix, the same as the time,
// range and speed changes. StepRate shows the PMTK314 message.
TEST_F(SetupFixture, RefusedChangesShowTheirMessages) {
    ASSERT_TRUE(setup.Open(logger.DevicePath()));
    logger.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) {
        f.refuse = {"PMTK182,1", "PMTK314", "PMTK300"};
    });
    setup.ChooseLogTime(1);
    setup.ChooseLogRange(1);
    setup.ChooseLogSpeed(1);
    setup.ChooseLogMode(1);
    setup.StepRate(MtkRate::Gga, +1);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"could not set time-mode", "could not set range-mode",
                                                      "could not set speed-mode", "could not set log-mode",
                                                      "cannot set MTK parameters!"}));
    // What the logger kept (5 s) is shown again.
    EXPECT_EQ(setup.view().logTime, 7);
    EXPECT_EQ(logger.Settings().logInterval, 50);
}

// Erase sends PMTK182,5 and then queries 2 and 6,1, in that order. Afterwards the whole simulated
// memory is 0xFF, and bytesUsed is re-read as "0".
TEST_F(SetupFixture, EraseEmptiesTheMemoryAndRefreshesTheFigures) {
    ASSERT_TRUE(setup.Open(logger.DevicePath()));
    EXPECT_EQ(setup.view().bytesUsed, "16");
    const std::size_t mark = logger.Commands().size();
    setup.Erase();
    const auto sent = commandsSince(mark);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{sent[0], sent[1], sent[2]}),
              (std::vector<std::string>{"PMTK182,5", "PMTK182,2,2", "PMTK182,6,1"}));
    EXPECT_EQ(logger.Memory(), std::string(sim::MtkLoggerSim::kMemorySize, '\xFF'));
    EXPECT_EQ(setup.view().bytesUsed, "0");
}

// A blank port name, a missing device and a silent logger each fail with a message. The first two
// share the port-open text. The silent logger gets its own "no MTK" text, and the port is left
// closed each time.
TEST(MtkConnect, FailuresSayWhyAndLeaveThePortClosed) {
    testing::ScriptedUserInterface ui;
    CSerialCom port(ui);
    MtkLink link(port, ui, testing::fastMtkTimings());
    EXPECT_FALSE(link.ConnectMtk(""));  // no such entry in the port list
    EXPECT_FALSE(link.ConnectMtk("/nonexistent/ttyUSB7"));
    sim::MtkLoggerSim silent{""};
    silent.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.silent = true; });
    EXPECT_FALSE(link.ConnectMtk(silent.DevicePath()));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Cannot open Serial Communication Port",
                                                      "Cannot open Serial Communication Port",
                                                      "no MTK based GPS found! (turned off?)\nturn on and/or retry"}));
    // Closed means released: the port opens again.
    silent.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.silent = false; });
    // After a failed attempt the same path can be opened again once the sim answers.
    EXPECT_TRUE(link.ConnectMtk(silent.DevicePath()));
}

}  // namespace
}  // namespace velarun
