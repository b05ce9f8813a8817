// The connection and the small device commands against the simulated logger.

#include <gtest/gtest.h>

#include "LoggerTest.h"

namespace orvotest {
namespace {

using orvosim::Faults;
using orvosim::LoggerState;

// Runs the tool's device commands against the simulated logger from the LoggerTest fixture. It
// checks exit codes, printed output, written files and the logger's state afterwards. Each test
// shapes the logger through Configure, setting its stored data in LoggerState or its misbehaviour
// in Faults: dropped, delayed, corrupted, retyped or stray replies. It then calls Run with
// command-line arguments. ReceivedTypes reduces the logger's record of received packets to their
// types in arrival order, which is how the tests see which requests the tool sent and how often it
// tried again. Besides 0 and 3, specific failures have their own codes, such as 133 and 134 for
// the two kinds of failed connection.
class SmallCommands : public LoggerTest {
protected:
    std::vector<std::uint8_t> ReceivedTypes() const {
        std::vector<std::uint8_t> types;
        for (const orvosim::ReceivedPacket& p : logger_.Received()) types.push_back(p.type);
        return types;
    }
};

TEST_F(SmallCommands, ConnectionTestSynchronisesAndAsksForTheVersion) {
    const ToolRun run = Run({"-X"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "\r\n[0]<CMD_SUCCESS>\r\n");
    // A connection test sends 0xD6 to synchronise, then 0xFE for the version, and prints only the
    // status line.
    EXPECT_EQ(ReceivedTypes(), (std::vector<std::uint8_t>{0xD6, 0xFE}));
}

TEST_F(SmallCommands, ConnectionRetriesTheSynchronisationOnce) {
    // One dropped 0xD6 reply costs one extra 0xD6, and the run still succeeds.
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0xD6] = 1; });
    EXPECT_EQ(Run({"-X"}).code, 0);
    EXPECT_EQ(ReceivedTypes(), (std::vector<std::uint8_t>{0xD6, 0xD6, 0xFE}));
}

TEST_F(SmallCommands, SlowAcknowledgementWithinTheSecondTryConnects) {
    // 1.5 s against 1 s per try (the shortest time-out in tests): the answer lands in the second try.
    logger_.Configure([](LoggerState&, Faults& f) { f.replyDelayMs[0xD6] = 150; });
    EXPECT_EQ(Run({"-X"}).code, 0);
}

TEST_F(SmallCommands, NoDeviceAndOldFirmwareAreTold) {
    // With a silent logger the tool sends 0xD6 twice, then 0xF0, and gives up with 134.
    logger_.Configure([](LoggerState&, Faults& f) { f.silent = true; });
    EXPECT_EQ(Run({"-X"}).code, 134);
    EXPECT_EQ(ReceivedTypes(), (std::vector<std::uint8_t>{0xD6, 0xD6, 0xF0}));
    logger_.Configure([](LoggerState&, Faults& f) {
        f.silent = false;
        f.oldFirmware = true;
    });
    // A device that answers but has old firmware ends with 133 instead.
    EXPECT_EQ(Run({"-X"}).code, 133);
    // Every device command ends the same way when the connection fails.
    EXPECT_EQ(Run({"-B", dir_.Path("backup.bin")}).code, 133);
    EXPECT_FALSE(Exists(dir_.Path("backup.bin")));
}

TEST_F(SmallCommands, CorruptSynchronisationReplyCountsAsNone) {
    logger_.Configure([](LoggerState&, Faults& f) {
        // Two corrupted replies use up both synchronisation tries, giving the same 134 as silence.
        f.corruptReplies[0xD6] = 2;
        f.oldFirmware = false;
    });
    EXPECT_EQ(Run({"-X"}).code, 134);
}

TEST_F(SmallCommands, VersionPrintsTheDeviceText) {
    const ToolRun run = Run({"-V"});
    EXPECT_EQ(run.out, "OV90 V2.10\r\n[0]<CMD_SUCCESS>\r\n");
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0xFE] = 2; });
    // With two version replies dropped the command fails with 3.
    EXPECT_EQ(Run({"-V"}).code, 3);
}

TEST_F(SmallCommands, DeviceInformationLine) {
    logger_.Configure([](LoggerState& s, Faults&) {
        s.waypoints.assign(3, orvosim::MakeWaypoint(0, "A", 0, 0, 0, 0));
        s.routes.assign(2, orvosim::MakeRoute(0, "R", {0}));
        s.trackPointCount = 1234;
        // The expected line holds, in order: serial number, user name, waypoint count, route count
        // and track point count.
        s.serialNumber = 20240517;
    });
    const std::string file = dir_.Path("info.txt");
    WriteText(file, "old contents that are longer than the new line\r\n");
    EXPECT_EQ(Run({"-I", file}).code, 0);
    // None of the older, longer contents remain, so the file is replaced as a whole rather than
    // overwritten in place.
    EXPECT_EQ(ReadText(file), "20240517,RIDER ONE,3,2,1234\r\n");

    logger_.Configure([](LoggerState& s, Faults&) { s.version = 17; });
    EXPECT_EQ(Run({"-I", file}).code, 0);
    // With version 17 the user name field reads unknown.
    EXPECT_EQ(ReadText(file), "20240517,unknown,3,2,1234\r\n");
}

TEST_F(SmallCommands, DeviceInformationEdgeCases) {
    // An output name of 0 runs the command without creating a file of that name.
    EXPECT_EQ(Run({"-I", "0"}).code, 0);
    EXPECT_FALSE(Exists("0"));
    EXPECT_EQ(Run({"-I", dir_.Path("missing/dir/info.txt")}).code, 130);
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0x20] = 1; });
    // A lost 0x20 reply ends with 135 and leaves no file behind.
    EXPECT_EQ(Run({"-I", dir_.Path("info.txt")}).code, 135);
    EXPECT_FALSE(Exists(dir_.Path("info.txt")));
}

TEST_F(SmallCommands, ServiceQueryDumpsTheReplyPacket) {
    const ToolRun run = Run({"-M", "4F"});  // unknown to the logger: no reply
    EXPECT_EQ(run.code, 3);
    logger_.Configure([](LoggerState& s, Faults&) { s.speedHistoryBinary.assign(20, 0xAB); });
    const ToolRun dump = Run({"-M", "48"});
    EXPECT_EQ(dump.code, 0);
    // The dump shows the whole reply packet, 16 bytes per row. Length 0x15 is the type plus 20
    // data bytes, and the checksum 0x03 + 20 × 0xAB = 0x0D5F appears low byte first as 5f 0d.
    EXPECT_EQ(dump.out,
              "             0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F\r\n"
              "00000000h:  a0 a2 15 00 03 ab ab ab ab ab ab ab ab ab ab ab\r\n"
              "00000010h:  ab ab ab ab ab ab ab ab ab 5f 0d b0 b3\r\n"
              "\r\n[0]<CMD_SUCCESS>\r\n");
    // A query code that is not hexadecimal also gives 3.
    EXPECT_EQ(Run({"-M", "zz"}).code, 3);
}

TEST_F(SmallCommands, ReadBlocksAreWrittenAsTheyArrive) {
    struct Case {
        const char* keyword;
        std::uint8_t request;
    };
    logger_.Configure([](LoggerState& s, Faults&) {
        s.settings = {1, 2, 3, 4};
        s.sbpHeader.assign(64, 0x5A);
        s.speedHistoryBinary = {9, 8, 7};
        s.speedHistoryText = "2s 35.12 kn\r\n";
    });
    const LoggerState state = logger_.State();
    // SBPH and sbph read the same block, so keywords match regardless of case.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"S", state.settings},
        {"SBPH", state.sbpHeader},
        {"sbph", state.sbpHeader},
        {"SPDB", state.speedHistoryBinary},
        {"SPDT", Bytes(state.speedHistoryText.begin(), state.speedHistoryText.end())},
    };
    for (const auto& [keyword, expected] : cases) {
        const std::string file = dir_.Path(std::string("block_") + keyword);
        // Each block lands in its own file, byte for byte as stored on the logger.
        EXPECT_EQ(Run({"-R", keyword, file}).code, 0) << keyword;
        EXPECT_EQ(ReadBytes(file), expected) << keyword;
    }
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0x49] = 1; });
    const std::string file = dir_.Path("block_SPDT");
    EXPECT_EQ(Run({"-R", "SPDT", file}).code, 3);
    EXPECT_FALSE(Exists(file));  // the old file is gone
}

TEST_F(SmallCommands, UserNameReadAndWrite) {
    const ToolRun read = Run({"-R", "U", "NULL"});
    // The user name is printed in quotes in the output.
    EXPECT_EQ(read.out, "\"RIDER ONE\"\r\n[0]<CMD_SUCCESS>\r\n");
    // The quotes around the new name are not stored.
    EXPECT_EQ(Run({"-W", "U", "\"NEW NAME\""}).code, 0);
    EXPECT_EQ(logger_.State().userName, "NEW NAME");
    // Thirteen characters without quotes are accepted; an empty quoted name fails with 3.
    EXPECT_EQ(Run({"-W", "U", "THIRTEEN CHAR"}).code, 0);
    EXPECT_EQ(Run({"-W", "U", "\"\""}).code, 3);

    // Only 13 characters of a longer name on the device are shown.
    logger_.Configure([](LoggerState& s, Faults&) { s.userName = "ABCDEFGHIJKLMNO"; });
    EXPECT_EQ(Run({"-R", "U", "x"}).out, "\"ABCDEFGHIJKLM\"\r\n[0]<CMD_SUCCESS>\r\n");
    // A reply that is not a data packet is a failure.
    logger_.Configure([](LoggerState&, Faults& f) { f.replyType[0x42] = 0x0C; });
    EXPECT_EQ(Run({"-R", "U", "x"}).out, "\r\n[3]<ERROR_INVALID_CMD>\r\n");
}

TEST_F(SmallCommands, UserNameAcknowledgedSlowlyOrNever) {
    logger_.Configure([](LoggerState&, Faults& f) { f.replyDelayMs[0x43] = 400; });  // 4 s of 6 s
    EXPECT_EQ(Run({"-W", "U", "SLOW"}).code, 0);
    logger_.Configure([](LoggerState&, Faults& f) { f.replyDelayMs[0x43] = 700; });  // 7 s of 6 s
    EXPECT_EQ(Run({"-W", "U", "SLOWER"}).code, 3);
}

TEST_F(SmallCommands, SettingsBlocksAreSentWhole) {
    const std::string file = dir_.Path("settings.bin");
    WriteBytes(file, Bytes(1016, 0x42));  // the largest block that fits a 1024-byte packet
    EXPECT_EQ(Run({"-W", "S", file}).code, 0);
    EXPECT_EQ(logger_.State().settings, Bytes(1016, 0x42));
    WriteBytes(file, Bytes{5, 6, 7});
    EXPECT_EQ(Run({"-W", "X", file}).code, 0);
    EXPECT_EQ(logger_.State().secondSettings, (Bytes{5, 6, 7}));

    WriteBytes(file, Bytes(1017, 0x42));
    const std::size_t before = logger_.Received().size();
    // One byte over the limit is refused with 138.
    EXPECT_EQ(Run({"-W", "S", file}).code, 138);
    EXPECT_EQ(logger_.Received().size(), before);  // nothing sent, not even a connection
    // A missing input file gives 140 and an empty one gives 2.
    EXPECT_EQ(Run({"-W", "S", dir_.Path("absent.bin")}).code, 140);
    WriteBytes(file, {});
    EXPECT_EQ(Run({"-W", "S", file}).code, 2);

    WriteBytes(file, Bytes{1});
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0x45] = 1; });
    // A lost acknowledgement of the settings write gives 3.
    EXPECT_EQ(Run({"-W", "S", file}).code, 3);
}

TEST_F(SmallCommands, DeleteCommands) {
    logger_.Configure([](LoggerState& s, Faults&) {
        s.waypoints.assign(2, orvosim::MakeWaypoint(0, "A", 0, 0, 0, 0));
        s.routes.assign(1, orvosim::MakeRoute(0, "R", {0}));
    });
    EXPECT_EQ(Run({"-D", "W"}).code, 141);  // routes still refer to the waypoints
    // Deleting the routes first lets the waypoint delete succeed.
    EXPECT_EQ(Run({"-D", "R"}).code, 0);
    EXPECT_EQ(Run({"-D", "W"}).code, 0);
    const LoggerState after = logger_.State();
    EXPECT_TRUE(after.routes.empty());
    EXPECT_TRUE(after.waypoints.empty());
    for (const orvosim::ReceivedPacket& p : logger_.Received()) {
        // Both delete requests, 0x35 and 0x37, carry the same four data bytes.
        if (p.type == 0x35 || p.type == 0x37) {
            EXPECT_EQ(p.data, (Bytes{0x00, 0x00, 0xF0, 0x00}));
        }
    }

    EXPECT_EQ(Run({"-D", "S"}).code, 0);
    EXPECT_EQ(Run({"-D", "SPDMAX"}).code, 0);
    EXPECT_EQ(Run({"-D", "SPDMAXAVG"}).code, 0);
    const LoggerState cleared = logger_.State();
    // Each clear command reached the logger exactly once.
    EXPECT_EQ(cleared.settingsResets, 1);
    EXPECT_EQ(cleared.speedMaxClears, 1);
    EXPECT_EQ(cleared.speedMaxAvgClears, 1);

    logger_.Configure([](LoggerState&, Faults& f) {
        f.dropReplies[0x37] = 1;
        f.dropReplies[0x35] = 1;
        f.dropReplies[0x46] = 1;
        f.strayPackets[0x52] = 1;
    });
    // Lost replies to the waypoint and route deletes have their own codes, 142 and 143, while the
    // settings reset gives 3.
    EXPECT_EQ(Run({"-D", "W"}).code, 142);
    EXPECT_EQ(Run({"-D", "R"}).code, 143);
    EXPECT_EQ(Run({"-D", "S"}).code, 3);
    // Clearing takes any reply as done, even an unrelated one.
    EXPECT_EQ(Run({"-D", "SPDMAXAVG"}).code, 0);
}

TEST_F(SmallCommands, DeleteTracksErasesTwoSectors) {
    logger_.Configure([](LoggerState& s, Faults&) {
        s.memory.Write(0x400e0000, Bytes(64, 0x00));
        s.memory.Write(0x40110000, Bytes(64, 0x00));
        s.trackPointCount = 2;
    });
    EXPECT_EQ(Run({"-D", "T"}).code, 0);
    // Two erase requests of type 0x11 are sent, and both regions read back as erased 0xFF bytes.
    EXPECT_EQ(logger_.CountReceived(0x11), 2u);
    const LoggerState s = logger_.State();
    EXPECT_EQ(s.memory.Read(0x400e0000, 64), Bytes(64, 0xFF));
    EXPECT_EQ(s.memory.Read(0x40110000, 64), Bytes(64, 0xFF));
    logger_.Configure([](LoggerState&, Faults& f) { f.dropReplies[0x11] = 1; });
    // A lost erase reply ends with 144.
    EXPECT_EQ(Run({"-D", "T"}, kFasterTiming).code, 144);
}

}  // namespace
}  // namespace orvotest
