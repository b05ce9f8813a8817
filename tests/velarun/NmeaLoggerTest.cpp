// The live logger end to end against a simulated receiver on a pseudo-terminal: the stream is
// shown and recorded, a silent or unplugged receiver never holds up the shutdown, and nothing is
// left running or open.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "NmeaReceiverSim.h"
#include "support/NmeaLines.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/devices/nmealog/NmeaLogger.h"

namespace velarun {
namespace {

using namespace std::chrono_literals;

std::string withoutLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// A second of a receiver's output: RMC, GGA, GSA (3-D fix) and GSV.
std::vector<std::string> epoch(int second, double knots, const char* status = "A") {
    return {withoutLineEnd(testing::rmc(9, 0, second, knots, status)), withoutLineEnd(testing::gga(9, 0, second)),
            withoutLineEnd(testing::sentence("GPGSA,A,3,04,17,22,,,,,,,,,,1.8,0.9,1.5")),
            withoutLineEnd(testing::sentence("GPGSV,1,1,03,04,40,120,33,17,20,240,28,22,70,010,41"))};
}

std::vector<std::string> stream(int seconds) {
    std::vector<std::string> all;
    for (int s = 0; s < seconds; ++s) {
        const auto e = epoch(s, 10.0 + s, s == 3 ? "V" : "A");
        all.insert(all.end(), e.begin(), e.end());
    }
    return all;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LoggerFixture : ::testing::Test {
    testing::TempDir dir;
    testing::ScriptedUserInterface ui;
    int comPort = 1;

    std::unique_ptr<NmeaLogger> makeLogger(const std::string& devicePath) {
        auto logger = std::make_unique<NmeaLogger>(ui, std::vector<serial::PortEntry>{{"ttySIM0", devicePath, "simulated"}},
                                                   comPort, dir.path(""));
        logger->localNow = [] {
            std::tm t{};
            t.tm_year = 124;
            t.tm_mon = 5;
            t.tm_mday = 1;
            t.tm_hour = 11;
            return t;
        };
        return logger;
    }

    // Handles what the link hands over, as the window does, until `count` sentences were
    // handled (or a generous while has passed).
    static void pump(NmeaLogger& logger, std::size_t count) {
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        std::size_t handled = 0;
        while (handled < count && std::chrono::steady_clock::now() < give_up) {
            handled += logger.link().handOver().waitAndHandle(50ms, [&logger](const std::string& s) {
                logger.HandleSentence(s);
            });
        }
    }
};

TEST_F(LoggerFixture, ShowsAndRecordsTheStream) {
    const std::vector<std::string> sentences = stream(12);
    sim::NmeaStreamOptions options;
    options.baud = 115200;
    options.garbageBefore = {{0, "\x01\xFFGPRMC,123"}, {5, "noise"}};
    sim::NmeaReceiverSim receiver(sentences, options);
    auto logger = makeLogger(receiver.DevicePath());
    logger->ChooseBaud(6);
    logger->PressStartReset();
    ASSERT_TRUE(logger->started());
    EXPECT_EQ(logger->view().startCaption, "Reset");
    EXPECT_TRUE(logger->view().recordEnabled);
    EXPECT_EQ(receiver.ConfiguredBaud(), 115200u);
    logger->PressRecord();
    ASSERT_TRUE(logger->recording());
    EXPECT_EQ(logger->view().fileName, "GPS_20240601_110000.txt");
    EXPECT_EQ(logger->view().recordCaption, "Stop");

    receiver.Resume();
    pump(*logger, sentences.size());
    EXPECT_EQ(logger->texts().speed, "21.00");
    EXPECT_EQ(logger->texts().max, "21.00");
    EXPECT_EQ(logger->texts().fix, "3D");  // the GSA came after the RMC
    // The void fix of second 3 restarted the window: the 8 samples since span 7 seconds.
    EXPECT_EQ(logger->texts().max10s, "");
    EXPECT_EQ(logger->view().recordFlagEnabled, (std::array<bool, 4>{false, true, true, true}));
    EXPECT_EQ(logger->view().recordedCount, "11");

    logger->Shutdown();
    EXPECT_FALSE(logger->link().readerRunning());
    EXPECT_FALSE(logger->link().portOpen());
    EXPECT_FALSE(logger->recording());
    // The recording holds the received sentences in order, without the void RMC.
    std::string expected;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (i != 12) expected += sentences[i] + "\r\n";
    }
    EXPECT_EQ(readFile(dir.path("GPS_20240601_110000.txt")), expected);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LoggerFixture, RecordFlagsChooseTheKinds) {
    sim::NmeaReceiverSim receiver(stream(3), {});
    auto logger = makeLogger(receiver.DevicePath());
    logger->PressStartReset();
    logger->PressRecord();
    logger->SetRecordFlag(NmeaKind::Gga, false);
    logger->SetRecordFlag(NmeaKind::Gsv, false);
    receiver.Resume();
    pump(*logger, 12);
    logger->Shutdown();
    const std::string recorded = readFile(dir.path("GPS_20240601_110000.txt"));
    EXPECT_EQ(recorded.find("GPGGA"), std::string::npos);
    EXPECT_EQ(recorded.find("GPGSV"), std::string::npos);
    EXPECT_NE(recorded.find("GPGSA"), std::string::npos);
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 6);
}

TEST_F(LoggerFixture, CutSentencesAndSilenceNeverHoldUpTheShutdown) {
    sim::NmeaStreamOptions options;
    options.cut = {1, 5};
    options.silentFrom = 8;
    sim::NmeaReceiverSim receiver(stream(4), options);
    auto logger = makeLogger(receiver.DevicePath());
    logger->PressStartReset();
    receiver.Resume();
    std::vector<std::string> handed;
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (!receiver.Finished() && std::chrono::steady_clock::now() < give_up) {
        logger->link().handOver().waitAndHandle(50ms, [&handed](const std::string& s) { handed.push_back(s); });
    }
    // Drain what is still on its way, then the receiver is silent.
    while (logger->link().handOver().waitAndHandle(200ms, [&handed](const std::string& s) { handed.push_back(s); })) {
    }
    // A cut sentence runs into the next one (its "$" is stored inside), so both arrive as one.
    const auto all = stream(4);
    ASSERT_EQ(handed.size(), 6u);
    EXPECT_EQ(handed[0], all[0]);
    EXPECT_EQ(handed[1], all[1].substr(0, all[1].size() / 2) + all[2]);
    EXPECT_EQ(handed[2], all[3]);

    // The reader is waiting for a byte that never comes; quitting ends it at once.
    const auto before = std::chrono::steady_clock::now();
    logger->Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_FALSE(logger->link().readerRunning());
    EXPECT_FALSE(logger->link().portOpen());
}

TEST_F(LoggerFixture, ReaderWaitingForTheWindowIsFreedByTheShutdown) {
    sim::NmeaReceiverSim receiver(stream(5), {});
    auto logger = makeLogger(receiver.DevicePath());
    logger->PressStartReset();
    receiver.Resume();
    // Nobody handles the sentences: the reader waits in the hand-over.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(logger->link().readerRunning());
    logger->Shutdown();
    EXPECT_FALSE(logger->link().readerRunning());
}

TEST_F(LoggerFixture, UnpluggedReceiverAndMissingPortsAreReported) {
    auto receiver = std::make_unique<sim::NmeaReceiverSim>(stream(2), sim::NmeaStreamOptions{});
    auto logger = makeLogger(receiver->DevicePath());
    logger->PressStartReset();
    receiver->Resume();
    pump(*logger, 8);
    EXPECT_EQ(logger->texts().time, "090001.000");
    receiver.reset();  // unplugged
    std::this_thread::sleep_for(50ms);
    logger->Shutdown();
    EXPECT_FALSE(logger->link().readerRunning());
    EXPECT_TRUE(ui.messages.empty());

    // A port choice with no entry, and a device that is not there.
    auto second = makeLogger("/nonexistent/ttyUSB3");
    second->PressStartReset();
    EXPECT_FALSE(second->started());
    EXPECT_EQ(second->view().startCaption, "Start");
    comPort = 2;
    second->PressStartReset();
    EXPECT_EQ(ui.messages, std::vector<std::string>(2, "Cannot open Serial Communication Port\nplease choose correct "
                                                       "port, connect device and retry!"));
    // Recording into a folder that does not exist.
    NmeaLogger third(ui, {}, comPort, dir.path("missing"));
    third.localNow = logger->localNow;
    third.PressRecord();
    EXPECT_EQ(ui.messages.back(), "cannot open '" + dir.path("missing") + "/GPS_20240601_110000.txt' for writing!");
    EXPECT_FALSE(third.recording());
}

TEST_F(LoggerFixture, PortAndBaudChangesReopenTheLink) {
    sim::NmeaReceiverSim first(stream(1), {});
    sim::NmeaReceiverSim second(stream(2), {});
    auto logger = std::make_unique<NmeaLogger>(
        ui, std::vector<serial::PortEntry>{{"ttyA", first.DevicePath(), ""}, {"ttyB", second.DevicePath(), ""}}, comPort,
        dir.path(""));
    logger->PressStartReset();
    EXPECT_EQ(first.ConfiguredBaud(), 57600u);  // the default position
    logger->ChooseBaud(1);
    EXPECT_EQ(first.ConfiguredBaud(), 9600u);
    logger->ChoosePort(1);
    EXPECT_EQ(comPort, 2);
    EXPECT_EQ(second.ConfiguredBaud(), 9600u);
    second.Resume();
    pump(*logger, 8);
    EXPECT_EQ(logger->texts().time, "090001.000");
    logger->ChooseBaud(2);  // 14400: no termios constant
    EXPECT_EQ(second.ConfiguredBaud(), 14400u);
    EXPECT_TRUE(logger->link().portOpen());
    logger->Shutdown();
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace velarun
