// The link's receive side: time-outs, broken packets and packets of other types, with a raw peer on
// the other end of a pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include "orvosync/Link.h"
#include "support/PseudoTerminal.h"

namespace orvotest {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Drives orvosync::Link over a pseudo-terminal. SetUp opens the link on the terminal's path and
// TearDown closes it, while PeerSends and PeerReceives write and read raw bytes on the master side
// as the device would. The link is built with a Timing of 0.1, so a time-out of 600 passed to
// ReceivePacket or AwaitType lasts about 60 ms. PeerReceives stops early on a failed read and then
// returns its buffer with zero bytes at the end.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(link_.Open(pty_.path));
    }
    void TearDown() override {
        link_.Close();
    }
    void PeerSends(const Bytes& bytes) { ASSERT_EQ(write(pty_.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
    Bytes PeerReceives(std::size_t n) {
        Bytes got(n);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r = read(pty_.master, got.data() + done, n - done);
            if (r <= 0) break;
            done += static_cast<std::size_t>(r);
        }
        return got;
    }

    orvosync::Timing timing_{0.1};  // time-outs below are a tenth of the numbers given
    orvosync::Link link_{timing_};
    velarun::testing::PseudoTerminal pty_;
};

TEST_F(LinkTest, SendPacketWritesTheWholeFrame) {
    ASSERT_TRUE(link_.SendPacket(0x43, Bytes{'A', 'B'}));
    // The frame is the start pair A0 A2, the length 3 (type plus two data bytes) low byte first,
    // the type, the data, the sum 0x43 + 0x41 + 0x42 = 0xC6 low byte first, and the end pair B0
    // B3.
    EXPECT_EQ(PeerReceives(11), (Bytes{0xA0, 0xA2, 0x03, 0x00, 0x43, 'A', 'B', 0xC6, 0x00, 0xB0, 0xB3}));
}

TEST_F(LinkTest, ReceiveTimesOutAfterItsTime) {
    const auto start = Clock::now();
    EXPECT_EQ(link_.ReceivePacket(600), orvosync::kReceiveTimeout);
    const auto waited = Clock::now() - start;
    // 600 scaled by 0.1 is 60 ms, and the lower bound leaves 5 ms of slack.
    EXPECT_GE(waited, std::chrono::milliseconds(55));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
}

TEST_F(LinkTest, PacketSplitAcrossReceivesIsCompletedLater) {
    const Bytes packet = orvosync::EncodePacket(0x03, Bytes{9, 8, 7});
    PeerSends(Bytes(packet.begin(), packet.begin() + 6));
    // The first six bytes alone end in a time-out, and the link keeps them so that the rest
    // completes the packet on the next call.
    EXPECT_EQ(link_.ReceivePacket(500), orvosync::kReceiveTimeout);
    PeerSends(Bytes(packet.begin() + 6, packet.end()));
    EXPECT_EQ(link_.ReceivePacket(10000), 0x03);
    EXPECT_EQ(Bytes(link_.Data().begin(), link_.Data().end()), (Bytes{9, 8, 7}));
}

TEST_F(LinkTest, BadChecksumIsReportedAndAwaitSkipsItAndOtherTypes) {
    Bytes corrupt = orvosync::EncodePacket(0x0C);
    // With no data, byte 5 is the low byte of the checksum, so flipping one of its bits breaks
    // only the sum.
    corrupt[5] ^= 0x40;
    PeerSends(corrupt);
    EXPECT_EQ(link_.ReceivePacket(10000), orvosync::kReceiveBadChecksum);

    Bytes stream = corrupt;
    const Bytes other = orvosync::EncodePacket(0x7E, Bytes{1});
    const Bytes wanted = orvosync::EncodePacket(0x0C);
    stream.insert(stream.end(), other.begin(), other.end());
    stream.insert(stream.end(), wanted.begin(), wanted.end());
    PeerSends(stream);
    // AwaitType returns 0 once the wanted type arrives, after skipping the broken frame and the
    // 0x7E packet.
    EXPECT_EQ(link_.AwaitType(0x0C, 10000), 0);

    PeerSends(corrupt);
    PeerSends(other);
    const auto start = Clock::now();
    // With no 0x0C packet coming, AwaitType returns 1 only after its whole time-out, 3000 × 0.1 =
    // 300 ms, and not on the first wrong packet.
    EXPECT_EQ(link_.AwaitType(0x0C, 3000), 1);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(290));
}

TEST_F(LinkTest, LargeReplyLongerThanTheRingArrivesWhole) {
    Bytes data(32000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes packet = orvosync::EncodePacket(0x03, data);
    // The writes run on their own thread, since two 32000-byte frames may not fit into the
    // pseudo-terminal's buffer until the link reads them.
    std::thread peer([&] { PeerSends(packet); PeerSends(packet); });
    EXPECT_EQ(link_.ReceivePacket(20000), 0x03);
    EXPECT_EQ(link_.ReceivePacket(20000), 0x03);
    peer.join();
    // Data holds the second packet's bytes, which equal the first's.
    EXPECT_EQ(Bytes(link_.Data().begin(), link_.Data().end()), data);
}

}  // namespace
}  // namespace orvotest
