// Downloads of a simulated logger's memory: the file equals the memory, the points are decoded,
// the logger is left as it was found, and faulty loggers end the download without hanging.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MtkLoggerSim.h"
#include "support/MtkGpsbabelDecode.h"
#include "support/MtkMemoryImage.h"
#include "support/MtkTestTimings.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/devices/mtk/MtkDownload.h"

namespace velarun {
namespace {

using testing::MtkFixtureRecord;
using testing::MtkMemoryImage;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A full first sector (a little padding at its end) and part of the second, three tracks (two
// gaps of more than an hour).
constexpr std::size_t kRecordsInFirstSector = 2031;
constexpr std::size_t kRecords = kRecordsInFirstSector + 300;

std::string twoSectorMemory() {
    const std::uint32_t format = MtkMemoryImage::kUtc | MtkMemoryImage::kValid | MtkMemoryImage::kLat |
                                 MtkMemoryImage::kLon | MtkMemoryImage::kHeight | MtkMemoryImage::kSpeed;
    MtkMemoryImage image(format, 2);
    std::uint32_t time = 1230768000;
    for (std::size_t i = 0; i < kRecords; ++i) {
        if (i == kRecordsInFirstSector) image.nextSector();
        if (i == kRecordsInFirstSector || i == kRecordsInFirstSector + 200) time += 7200;
        MtkFixtureRecord r;
        r.utc = time++;
        r.latitude = 47.0 + static_cast<double>(i) * 1e-5;
        r.longitude = 8.0 - static_cast<double>(i) * 1e-5;
        r.speed = static_cast<float>(i % 40);
        image.record(r);
    }
    return image.bytes();
}

struct DownloadFixture : ::testing::Test {
    testing::TempDir dir;
    testing::ScriptedUserInterface ui;
    CSerialCom port{ui};
    MtkLink link{port, ui, testing::fastMtkTimings()};
    Session session;
    std::string binPath = dir.path("MTKData.bin");
};

TEST_F(DownloadFixture, FileEqualsTheMemoryAndThePointsAreDecoded) {
    const std::string memory = twoSectorMemory();
    sim::MtkLoggerSim logger(memory);
    logger.Configure([](sim::MtkLoggerSettings& s, sim::MtkLoggerFaults& f) {
        s.logInterval = 10;
        f.chatter = true;
    });
    ASSERT_TRUE(DownloadMtkLog(link, logger.DevicePath(), binPath, session));
    EXPECT_TRUE(ui.messages.empty());

    const std::string file = readFile(binPath);
    // Read up to and with the first erased block.
    const std::size_t used = memory.find_last_not_of('\xFF') + 1;
    ASSERT_EQ(file.size() % 1024, 0u);
    ASSERT_GE(file.size(), used);
    EXPECT_LT(file.size(), used + 2048);
    EXPECT_EQ(file, logger.Memory().substr(0, file.size()));

    ASSERT_EQ(session.pointCount(), kRecords);
    EXPECT_EQ(session.trackInfos.size(), 3u);
    EXPECT_EQ(session.points[kRecords - 1].timeMs, (1230768000LL + 2 * 7200 + kRecords - 1) * 1000);
    EXPECT_EQ(ui.questions, std::vector<std::string>{"erase flash memory?"});
    EXPECT_NE(logger.Memory(), std::string(sim::MtkLoggerSim::kMemorySize, '\xFF'));  // answered No

    // Logging stopped, a 10-second interval while reading, the old one put back.
    const auto commands = logger.Commands();
    const std::vector<std::string> expectedStart{"PMTK605", "PMTK182,5", "PMTK182,2,3", "PMTK182,1,3,100",
                                                 "PMTK300,10000,0,0,0,0"};
    ASSERT_GE(commands.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5), expectedStart);
    EXPECT_EQ(std::vector<std::string>(commands.end() - 2, commands.end()),
              (std::vector<std::string>{"PMTK182,1,3,010", "PMTK300,1000,0,0,0,0"}));
    EXPECT_EQ(logger.Settings().logInterval, 10);
    EXPECT_EQ(logger.Settings().logStatus & 2, 0);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(ui.statusTexts.back(), "Reading " + std::to_string(file.size()) + "/" + std::to_string(file.size() - 1024) +
                                         " Bytes: 100%");
}

// A real logger's memory served by the simulated logger: the download equals the memory and its
// points equal gpsbabel's decode of it.
TEST_F(DownloadFixture, RealLoggerMemoryDownloadsToGpsbabelsPoints) {
    const auto mtk = testing::realMtkData();
    if (!mtk) GTEST_SKIP() << "VELARUN_REAL_DATA not set";
    const std::string memory = readFile((*mtk / "mtk_logger.bin").string());
    sim::MtkLoggerSim logger(memory);
    ASSERT_TRUE(DownloadMtkLog(link, logger.DevicePath(), binPath, session));
    const std::string file = readFile(binPath);
    EXPECT_EQ(file, memory.substr(0, file.size()));
    EXPECT_EQ(memory.find_last_not_of('\xFF') / 1024, file.size() / 1024 - 2);  // up to the first erased block
    testing::expectGpsbabelsPoints(session, *mtk / "expected" / "mtk_logger.csv");
}

TEST_F(DownloadFixture, EmptyLoggerReadsNothingAndEraseOnYes) {
    sim::MtkLoggerSim logger(std::string(2048, '\xFF'));
    ui.answers = {true};
    // Nothing is read, so the file is empty and decodes to nothing.
    EXPECT_FALSE(DownloadMtkLog(link, logger.DevicePath(), binPath, session));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"file has zero-size"});
    EXPECT_EQ(session.pointCount(), 0u);
    EXPECT_EQ(logger.MemoryReads(), 1);  // the probe of the first sector only
    const auto commands = logger.Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), "PMTK182,6,1"), commands.end());
}

TEST_F(DownloadFixture, AnUnansweredBlockIsReportedAndLeftOut) {
    const std::string memory = twoSectorMemory();
    sim::MtkLoggerSim logger(memory);
    // The fourth block's reply is garbled.
    logger.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) {
        f.garbleReplies = {{"PMTK182,7,00000c00", 1}};
    });
    ASSERT_TRUE(DownloadMtkLog(link, logger.DevicePath(), binPath, session));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Read error"});
    const std::string file = readFile(binPath);
    EXPECT_EQ(file.substr(0, 0xc00), memory.substr(0, 0xc00));
    EXPECT_EQ(file.substr(0xc00, 1024), std::string(1024, '\0'));
    EXPECT_EQ(file.substr(0x1000, 0x1000), memory.substr(0x1000, 0x1000));
}

TEST_F(DownloadFixture, SilentOrVanishingLoggerEndsTheDownload) {
    {
        sim::MtkLoggerSim logger(twoSectorMemory());
        // Answers the connection and the settings, then nothing more.
        logger.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.dropReplies = {{"PMTK182,7", 1000}}; });
        EXPECT_FALSE(DownloadMtkLog(link, logger.DevicePath(), binPath, session));
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Read error"});
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_EQ(logger.Settings().logInterval, 50);  // put back all the same
        EXPECT_FALSE(port.IsOpen());
    }
    ui.messages.clear();
    sim::MtkLoggerSim logger(twoSectorMemory());
    logger.Configure([](sim::MtkLoggerSettings&, sim::MtkLoggerFaults& f) { f.vanishAfterReads = 5; });
    EXPECT_FALSE(DownloadMtkLog(link, logger.DevicePath(), binPath, session));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front(), "Read error");
    EXPECT_LE(ui.messages.size(), 3u);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(DownloadFixture, CancelStopsBetweenBlocks) {
    struct CancellingUi : testing::ScriptedUserInterface {
        int blocks = 0;
        bool cancelRequested() override { return ++blocks > 3; }
    } cancelling;
    CSerialCom cancellingPort(cancelling);
    MtkLink cancellingLink(cancellingPort, cancelling, testing::fastMtkTimings());
    sim::MtkLoggerSim logger(twoSectorMemory());
    EXPECT_FALSE(DownloadMtkLog(cancellingLink, logger.DevicePath(), binPath, session));
    EXPECT_EQ(logger.MemoryReads(), 3 + 3);  // three sector probes, three blocks
    EXPECT_TRUE(cancelling.questions.empty());
    EXPECT_EQ(logger.Settings().logInterval, 50);
    EXPECT_FALSE(cancellingPort.IsOpen());
}

}  // namespace
}  // namespace velarun
