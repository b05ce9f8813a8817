// Backup, restore, logger download and the service range commands against the simulated logger.

#include <gtest/gtest.h>

#include <cstdlib>

#include "LoggerTest.h"
#include "orvosync/AccessCodes.h"

namespace orvotest {
namespace {

using orvosim::Faults;
using orvosim::LoggerState;

// Runs the backup (-B), restore (-S), logger download (-L) and the service read (-Y) and write
// (-Z) commands against the simulated logger, with access codes set in the constructor. Faults
// such as answerFirst, dropReplies and corruptReplies make chosen replies fail. The tests count
// the packets of each type the logger received: 0x14 read requests, whose lengths
// ReadRequestLengths collects, 0x11 and 0x16 packets while writing, and one 0x00 packet per failed
// try. Pattern gives each test its own image, so data read from the wrong place does not compare
// equal.
constexpr std::uint32_t kBackupAddress = 0x400a0000;
// 524288 bytes are 32 read blocks of 16384, or 4 sectors of 128 KB.
constexpr std::uint32_t kBackupLength = 524288;

// (i * 31 + seed) repeats every 256 bytes. XORing in i >> 8 changes each 256-byte stretch, so data
// shifted by a multiple of 256 still differs.
Bytes Pattern(std::size_t n, unsigned seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 31 + seed) ^ (i >> 8));
    return b;
}

class MemoryCommands : public LoggerTest {
protected:
    // The first code is the one -Y accepts, and the second the one -Z accepts.
    MemoryCommands() { options_.accessCodes = {0x12345678, 0xCAFE0001}; }
    // The length field of every memory read request, in order.
    std::vector<unsigned> ReadRequestLengths() const {
        std::vector<unsigned> lengths;
        // Bytes 4 and 5 of a 0x14 request hold its length, low byte first.
        for (const orvosim::ReceivedPacket& p : Received(0x14)) lengths.push_back(p.data[4] | (p.data[5] << 8));
        return lengths;
    }
};

TEST_F(MemoryCommands, BackupReadsTheSettingsMemoryWithProgress) {
    const Bytes image = Pattern(kBackupLength, 1);
    logger_.Configure([&](LoggerState& s, Faults&) { s.memory.Write(kBackupAddress, image); });
    const std::string file = dir_.Path("backup.bin");
    const ToolRun run = Run({"-B", file});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(ReadBytes(file), image);
    // 524288 / 16384 = 32 read requests, each followed by a 0x0C packet to the logger, and none of
    // them failed.
    EXPECT_EQ(ReadRequestLengths(), std::vector<unsigned>(32, 16384));
    EXPECT_EQ(logger_.CountReceived(0x0C), 32u);
    EXPECT_EQ(logger_.CountReceived(0x00), 0u);
    // Turning bar (its fourth step is a NUL byte) and percentage after every block.
    using namespace std::string_literals;
    // Each block adds 100 / 32 = 3.125 per cent, printed cut down as 3, 6, 9 and 12. The s suffix
    // keeps the NUL inside the literal.
    EXPECT_TRUE(run.out.starts_with("-\r<  3%>\r|\r<  6%>\r/\r<  9%>\r\0\r< 12%>\r-\r< 15%>\r"s)) << run.out;
    EXPECT_TRUE(run.out.ends_with("\0\r<100%>\r\n\r\n[0]<CMD_SUCCESS>\r\n"s));
}

TEST_F(MemoryCommands, BackupThatRunsOutOfRetriesKeepsWhatItRead) {
    const Bytes image = Pattern(kBackupLength, 2);
    logger_.Configure([&](LoggerState& s, Faults& f) {
        s.memory.Write(kBackupAddress, image);
        f.answerFirst[0x14] = 2;
        f.dropReplies[0x14] = 7;  // the first try and all six retries of the third block
    });
    const std::string file = dir_.Path("backup.bin");
    // Two blocks are read before the third fails, so the 241 run keeps 2 × 16384 = 32768 bytes,
    // and its seven failed tries send seven 0x00 packets.
    EXPECT_EQ(Run({"-B", file}, kFasterTiming).code, 241);
    EXPECT_EQ(ReadBytes(file), Bytes(image.begin(), image.begin() + 32768));
    EXPECT_EQ(logger_.CountReceived(0x00), 7u);
    // A file in a missing folder cannot be opened, which gives 130.
    EXPECT_EQ(Run({"-B", dir_.Path("no/such/dir/backup.bin")}).code, 130);
}

TEST_F(MemoryCommands, FailedBlockIsRepeatedInSmallBlocks) {
    const Bytes range = Pattern(0x8000, 3);
    logger_.Configure([&](LoggerState& s, Faults& f) {
        s.memory.Write(0x40000000, range);
        f.dropReplies[0x14] = 1;
        f.corruptReplies[0x14] = 1;  // the second reply arrives broken: another retry
    });
    const std::string file = dir_.Path("range.bin");
    // -Y takes the read code, the start address and the length in hex, here 0x8000 bytes.
    EXPECT_EQ(Run({"-Y", "12345678", "40000000", "8000", file}, kFasterTiming).code, 0);
    EXPECT_EQ(ReadBytes(file), range);
    const std::vector<unsigned> lengths = ReadRequestLengths();
    ASSERT_EQ(lengths.size(), 66u);  // 16384 lost, 512 broken, then 64 of 512
    EXPECT_EQ(lengths[0], 16384u);
    // After the lost request every request is 512 bytes long: one broken, then 0x8000 / 512 = 64
    // good ones.
    EXPECT_EQ(std::count(lengths.begin() + 1, lengths.end(), 512u), 65);
    EXPECT_EQ(logger_.CountReceived(0x00), 2u);
}

TEST_F(MemoryCommands, ServiceCommandsNeedTheirAccessCodes) {
    // A seven-digit code is refused with 240 as well.
    EXPECT_EQ(Run({"-Y", "1234567", "40000000", "10", dir_.Path("y.bin")}).code, 240);
    const ToolRun z = Run({"-Z", "BADCODE", "40000000", "10000", dir_.Path("z.bin")});
    EXPECT_EQ(z.code, 240);
    EXPECT_EQ(z.out, "\r\n[240]<ERROR_ACCESS_CODE>\r\n");
    // The given code is printed on the error stream, and no packet reaches the logger.
    EXPECT_EQ(z.err, "BADCODE\n");
    EXPECT_TRUE(logger_.Received().empty());
    // The read code does not open the write command.
    EXPECT_EQ(Run({"-Z", "12345678", "40000000", "10000", dir_.Path("z.bin")}).code, 240);
}

TEST_F(MemoryCommands, ServiceWriteWritesAnyRange) {
    const std::string file = dir_.Path("z.bin");
    Bytes image(0x20000, 0xFF);
    const Bytes data = Pattern(5000, 4);
    std::copy(data.begin(), data.end(), image.begin() + 0x10000);
    WriteBytes(file, image);
    // A length of 0 writes the whole 0x20000-byte file, so the data at file offset 0x10000 lands
    // at 0x40300000 + 0x10000. The code is accepted in lower case.
    EXPECT_EQ(Run({"-Z", "cafe0001", "40300000", "0", file}, kFasterTiming).code, 0);
    EXPECT_EQ(logger_.State().memory.Read(0x40310000, 5000), data);
    EXPECT_EQ(logger_.CountReceived(0x11), 1u);  // one sector covers 128 KB
    EXPECT_EQ(logger_.CountReceived(0x16), 17u);  // only the second 64 KB block holds data
    // The length 0x10000 is not the file's 0x20000 bytes, so the run gives 138; the upper-case
    // code itself passed the check.
    EXPECT_EQ(Run({"-Z", "CAFE0001", "40300000", "10000", file}).code, 138);  // length differs from the file
}

TEST_F(MemoryCommands, AccessCodesComeFromTheSettings) {
    TempDir config;
    // Keys may have spaces around '=' or none, and the line starting with # is skipped.
    WriteText(config.Path("orvosync.conf"), "# service codes\nread-access-code = 0001ABCD\nwrite-access-code=FFFF0000\n");
    const orvosync::AccessCodes fromFile = orvosync::LoadAccessCodes(config.Path("orvosync.conf"));
    EXPECT_EQ(fromFile.read, 0x0001ABCDu);
    EXPECT_EQ(fromFile.write, 0xFFFF0000u);
    // The variable, read with a 0x prefix, replaces only the write code. It is unset before the
    // checks, so the later loads see the file's values.
    setenv("ORVOSYNC_WRITE_ACCESS_CODE", "0x42", 1);
    const orvosync::AccessCodes withVariable = orvosync::LoadAccessCodes(config.Path("orvosync.conf"));
    unsetenv("ORVOSYNC_WRITE_ACCESS_CODE");
    EXPECT_EQ(withVariable.read, 0x0001ABCDu);
    EXPECT_EQ(withVariable.write, 0x42u);
    const orvosync::AccessCodes defaults = orvosync::LoadAccessCodes(config.Path("absent.conf"));
    EXPECT_EQ(defaults.read, orvosync::DefaultAccessCodes().read);
    EXPECT_NE(defaults.read, defaults.write);
    // Matching ignores case and leading zeros: 0001abcd matches 0x1ABCD.
    EXPECT_TRUE(orvosync::AccessCodeMatches("0001abcd", 0x1ABCD));
    EXPECT_FALSE(orvosync::AccessCodeMatches("", 0));
}

TEST_F(MemoryCommands, RestoreWritesOnlyBlocksThatHoldData) {
    Bytes image(kBackupLength, 0xFF);
    const Bytes block = Pattern(65536, 5);
    // Only block 3 of the eight 64 KB blocks holds data, and the rest stays 0xFF.
    std::copy(block.begin(), block.end(), image.begin() + 3 * 65536);
    const std::string file = dir_.Path("restore.bin");
    WriteBytes(file, image);
    // The logger memory is zeroed first, so the full comparison shows all four sectors erased back
    // to 0xFF and block 3 written.
    logger_.Configure([](LoggerState& s, Faults&) { s.memory.Write(kBackupAddress, Bytes(kBackupLength, 0)); });
    const ToolRun run = Run({"-S", file}, kFasterTiming);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(logger_.State().memory.Read(kBackupAddress, kBackupLength), image);
    // 524288 / 131072 = 4 erase packets, plus 17 0x16 packets for the one data block.
    EXPECT_EQ(logger_.CountReceived(0x11), 4u);
    EXPECT_EQ(logger_.CountReceived(0x16), 17u);
    const std::vector<orvosim::ReceivedPacket> received = logger_.Received();
    EXPECT_EQ(received[2].type, 0x55);  // after the synchronisation and the version query
    EXPECT_EQ(received.back().type, 0xF5);
    EXPECT_TRUE(run.out.find("<100%>\r\n") != std::string::npos);
}

TEST_F(MemoryCommands, RestoreOfAnErasedImageWritesNothing) {
    const std::string file = dir_.Path("restore.bin");
    WriteBytes(file, Bytes(kBackupLength, 0xFF));
    // An all-0xFF image still erases the four sectors but sends no data.
    EXPECT_EQ(Run({"-S", file}, kFasterTiming).code, 0);
    EXPECT_EQ(logger_.CountReceived(0x16), 0u);
    EXPECT_EQ(logger_.CountReceived(0x11), 4u);
}

TEST_F(MemoryCommands, RestoreRefusesWrongFilesAndReportsDeviceFailures) {
    const std::string file = dir_.Path("restore.bin");
    WriteBytes(file, Bytes(kBackupLength + 1, 0xFF));
    // One byte too many is refused with 138 before any sector is erased.
    EXPECT_EQ(Run({"-S", file}).code, 138);
    EXPECT_EQ(logger_.CountReceived(0x11), 0u);
    EXPECT_EQ(Run({"-S", dir_.Path("absent.bin")}).code, 140);

    Bytes image(kBackupLength, 0xFF);
    image[10] = 0;
    WriteBytes(file, image);
    logger_.Configure([](LoggerState&, Faults& f) {
        f.answerFirst[0x11] = 2;
        f.dropReplies[0x11] = 1;
    });
    // Erasing comes before writing, so the failed erase gives 139 and no 0x16 packet is sent.
    EXPECT_EQ(Run({"-S", file}, kFasterTiming).code, 139);  // the third sector was not erased
    EXPECT_EQ(logger_.CountReceived(0x16), 0u);

    logger_.Configure([](LoggerState&, Faults& f) {
        f.answerFirst[0x16] = 1;
        f.dropReplies[0x16] = 11;  // the second chunk fails its first try and all ten retries
    });
    EXPECT_EQ(Run({"-S", file}, kFasterTiming).code, 151);
    // The first chunk is answered and eleven tries fail, 1 + 11 = 12 0x16 packets in all, before
    // the run gives 151.
    EXPECT_EQ(logger_.CountReceived(0x16), 12u);
}

TEST_F(MemoryCommands, LoggerDownloadOfOneRange) {
    const Bytes log = Pattern(0x10000, 6);
    logger_.Configure([&](LoggerState& s, Faults&) {
        s.memory.Write(s.loggerStart, log);
        // The download covers the read position up to the write position, 0x5000 bytes, and
        // replaces the previous file.
        s.readPosition = s.loggerStart + 0x100;
        s.writePosition = s.loggerStart + 0x5100;
    });
    const std::string file = dir_.Path("download.bin");
    WriteText(file, "previous download");
    EXPECT_EQ(Run({"-L", file}).code, 0);
    EXPECT_EQ(ReadBytes(file), Bytes(log.begin() + 0x100, log.begin() + 0x5100));
}

TEST_F(MemoryCommands, WrappedLoggerDownloadJoinsBothRanges) {
    const Bytes log = Pattern(0x10000, 7);
    logger_.Configure([&](LoggerState& s, Faults&) {
        s.memory.Write(s.loggerStart, log);
        s.readPosition = s.loggerStart + 0xB000;
        // A read position after the write position means the log wrapped. The download runs from
        // 0xB000 to the end of the 0x10000 bytes written, then from 0 to 0x800, 0x5800 bytes in
        // all.
        s.writePosition = s.loggerStart + 0x0800;
    });
    const std::string file = dir_.Path("download.bin");
    const ToolRun run = Run({"-L", file});
    EXPECT_EQ(run.code, 0);
    Bytes expected(log.begin() + 0xB000, log.end());
    expected.insert(expected.end(), log.begin(), log.begin() + 0x800);
    EXPECT_EQ(ReadBytes(file), expected);
    // 0x4000 and 0x5000 of 0x5800 bytes after the blocks of the first range, then the second range.
    EXPECT_TRUE(run.out.starts_with("-\r< 72%>\r|\r< 90%>\r/\r<100%>\r\n")) << run.out;
}

TEST_F(MemoryCommands, WrappedLoggerDownloadWithAShortRangeWritesNothing) {
    logger_.Configure([&](LoggerState& s, Faults& f) {
        s.readPosition = s.loggerStart + 0xF000;
        s.writePosition = s.loggerStart + 0x0800;
        f.answerFirst[0x14] = 1;
        f.dropReplies[0x14] = 4;  // the second range fails its try and its three retries
    });
    const std::string file = dir_.Path("download.bin");
    WriteText(file, "previous download");
    EXPECT_EQ(Run({"-L", file}, kFasterTiming).code, 241);
    // Unlike the backup, a failed download removes the previous file and keeps none of the data
    // read.
    EXPECT_FALSE(Exists(file));
}

TEST_F(MemoryCommands, LoggerDownloadNeedsAWholePointerRecord) {
    logger_.Configure([](LoggerState&, Faults& f) { f.replyData[0x1C] = Bytes(12, 0); });
    // A 12-byte pointer reply is too short and gives 136, a dropped reply gives 1, and neither run
    // leaves a file.
    EXPECT_EQ(Run({"-L", dir_.Path("d.bin")}).code, 136);
    logger_.Configure([](LoggerState&, Faults& f) {
        f.replyData.clear();
        f.dropReplies[0x1C] = 1;
    });
    EXPECT_EQ(Run({"-L", dir_.Path("d.bin")}).code, 1);
    EXPECT_FALSE(Exists(dir_.Path("d.bin")));
}

}  // namespace
}  // namespace orvotest
