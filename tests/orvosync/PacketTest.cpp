// Packet coding and the receive state machine.

#include <gtest/gtest.h>

#include "orvosync/Packet.h"

namespace orvotest {
namespace {

using orvosync::PacketAssembler;
using Bytes = std::vector<std::uint8_t>;

// Exercises packet encoding and PacketAssembler, a receiver that takes one byte at a time. Feed
// pushes a byte string through the assembler and collects every result Push returns: a packet type
// when a packet completes, a kReceive error code when one is bad, and nothing while a packet is
// still arriving. The expected frames show the layout: 0xA0 0xA2, a two-byte little-endian length
// counting the type and data, the type, the data, a two-byte checksum, then 0xB0 0xB3.
std::vector<int> Feed(PacketAssembler& assembler, const Bytes& bytes) {
    std::vector<int> results;
    for (std::uint8_t b : bytes) {
        if (std::optional<int> r = assembler.Push(b)) results.push_back(*r);
    }
    return results;
}

TEST(Packet, PacketWithoutDataIsNineBytes) {
    // Length 1 covers only the type byte, and with no data the checksum equals the type, 0xD6.
    EXPECT_EQ(orvosync::EncodePacket(0xD6), (Bytes{0xA0, 0xA2, 0x01, 0x00, 0xD6, 0xD6, 0x00, 0xB0, 0xB3}));
}

TEST(Packet, ChecksumCoversTypeAndDataMaskedTo15Bits) {
    // 0x80 + 130 * 0xFF = 0x81FE: bit 15 must be dropped.
    EXPECT_EQ(orvosync::PacketChecksum(0x80, Bytes(130, 0xFF)), 0x01FE);
    // The checksum is 0x14 + 0x0A + 0x40 + 0x40 = 0x9E, the only non-zero bytes among the type and
    // data.
    const Bytes encoded = orvosync::EncodePacket(0x14, orvosync::AddressRequest(0x400a0000, 0x4000, 0));
    EXPECT_EQ(encoded, (Bytes{0xA0, 0xA2, 0x08, 0x00, 0x14, 0x00, 0x00, 0x0A, 0x40, 0x00, 0x40, 0x00, 0x9E, 0x00,
                              0xB0, 0xB3}));
}

TEST(Packet, AssemblerFindsPacketsAfterNoiseAndKeepsTheLast) {
    PacketAssembler assembler;
    Bytes stream = {0x00, 0xA0, 0x11, 0xA0, 0xA0};  // noise, a disarmed start, then a real one
    const Bytes packet = orvosync::EncodePacket(0x03, Bytes{1, 2, 3});
    // The packet's own 0xA0 is skipped, so the last 0xA0 of the stream has to serve as its start.
    stream.insert(stream.end(), packet.begin() + 1, packet.end());
    EXPECT_EQ(Feed(assembler, stream), std::vector<int>{0x03});
    EXPECT_EQ(Bytes(assembler.Data().begin(), assembler.Data().end()), (Bytes{1, 2, 3}));
    // 9 bytes of framing plus 3 bytes of data.
    EXPECT_EQ(assembler.Packet().size(), 12u);
}

TEST(Packet, WrongChecksumAndWrongTrailerAreReported) {
    PacketAssembler assembler;
    Bytes badSum = orvosync::EncodePacket(0x0C);
    // Byte 5 is the low checksum byte and byte 8 the last trailer byte.
    badSum[5] ^= 1;
    Bytes badEnd = orvosync::EncodePacket(0x0C);
    badEnd[8] = 0x00;
    Bytes both = badSum;
    both.insert(both.end(), badEnd.begin(), badEnd.end());
    const Bytes good = orvosync::EncodePacket(0x0C);
    both.insert(both.end(), good.begin(), good.end());
    // After each error the assembler still finds the packet that follows.
    EXPECT_EQ(Feed(assembler, both),
              (std::vector<int>{orvosync::kReceiveBadChecksum, orvosync::kReceiveBadTrailer, 0x0C}));
}

TEST(Packet, ImpossibleLengthsResetTheCollector) {
    PacketAssembler assembler;
    Bytes stream = {0xA0, 0xA2, 0x01, 0x81};  // 33025 bytes: too long
    stream.insert(stream.end(), {0xA0, 0xA2, 0x00, 0x00});  // no type byte
    const Bytes good = orvosync::EncodePacket(0x0C);
    stream.insert(stream.end(), good.begin(), good.end());
    // Only the valid packet at the end is reported; the two bad length fields give no error code.
    EXPECT_EQ(Feed(assembler, stream), std::vector<int>{0x0C});
}

}  // namespace
}  // namespace orvotest
