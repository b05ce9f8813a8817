// The pieces of the Garmin link: serial frames, USB packets, product and protocol data, and the
// record types. Whole downloads against the simulated receivers are in GarminDownloadTest.
#include <gtest/gtest.h>

#include "velarun/devices/garmin/GarminReceiver.h"
#include "velarun/devices/garmin/GarminRecords.h"
#include "velarun/devices/garmin/SerialFraming.h"
#include "velarun/devices/garmin/UsbLink.h"

namespace velarun::garmin {
namespace {

// Feeds the bytes one at a time through a single decoder and keeps each packet that push
// completes, so decoder state carries across frame boundaries and any noise between frames is for
// the decoder to skip.
std::vector<Packet> decodeAll(const Bytes& bytes) {
    SerialFrameDecoder decoder;
    std::vector<Packet> packets;
    for (const std::uint8_t byte : bytes)
        if (auto packet = decoder.push(byte)) packets.push_back(*packet);
    return packets;
}

// Each case checks both directions: the exact bytes produced, then that decoding those bytes gives
// back one packet with the same id and data.
TEST(GarminSerialFrames, SentFramesDoubleEveryDleAfterTheId) {
    struct Case {
        std::uint16_t id;
        Bytes data;
        Bytes frame;
    };
    const Case cases[] = {
        // The abort command: checksum 256 - (10 + 2 + 0 + 0) = 244.
        {10, {0, 0}, {0x10, 10, 2, 0, 0, 244, 0x10, 0x03}},
        {254, {0x20}, {0x10, 254, 1, 0x20, 0xE1, 0x10, 0x03}},
        // A DLE in the data is doubled; so is a checksum that comes out as DLE (6+2+0x10+0xD8 = 0xF0).
        {6, {0x10, 0xD8}, {0x10, 6, 2, 0x10, 0x10, 0xD8, 0x10, 0x10, 0x10, 0x03}},
        // A size of 16.
        {34, Bytes(16, 1), [] {
             // A size of 16 equals DLE (0x10), so the size byte itself is doubled; the checksum is
             // 256 - (34 + 16 + 16 × 1) = 190.
             Bytes f{0x10, 34, 0x10, 0x10};
             f.insert(f.end(), 16, 1);
             f.insert(f.end(), {static_cast<std::uint8_t>(256 - 34 - 16 - 16), 0x10, 0x03});
             return f;
         }()},
    };
    // The checksum is 256 minus the low byte of the sum of id, size and data; for id 254 that is
    // 256 - ((254 + 1 + 0x20) mod 256) = 225 = 0xE1.
    for (const Case& c : cases) {
        EXPECT_EQ(encodeSerialPacket(c.id, c.data), c.frame) << c.id;
        const std::vector<Packet> back = decodeAll(c.frame);
        ASSERT_EQ(back.size(), 1u) << c.id;
        EXPECT_EQ(back[0].id, c.id);
        EXPECT_EQ(back[0].data, c.data);
    }
}

// One stream mixes stray bytes, a lone end marker, a frame whose data holds DLE and 0x03, a cut
// frame, an oversized frame and two good frames; only the three good frames may come out.
TEST(GarminSerialFrames, DecoderFindsFramesInNoiseAndDropsBrokenOnes) {
    Bytes line{0x55, 0x03, 0x10, 0x03};  // noise and the tail of an earlier frame
    const Bytes first = encodeSerialPacket(34, {0x10, 0x10, 0x03, 0x10});
    line.insert(line.end(), first.begin(), first.end());
    line.insert(line.end(), {0x10, 99, 5, 1, 2});  // cut off: the next DLE starts a new frame
    const Bytes second = encodeSerialPacket(12, {6, 0});
    line.insert(line.end(), second.begin(), second.end());
    // The 0xFF size byte does not match the payload, and the payload alone is kSerialReceiveBuffer
    // bytes long; the test expects this frame to be dropped while the frame after it still
    // decodes.
    Bytes tooLong{0x10, 34, 0xFF};
    tooLong.insert(tooLong.end(), kSerialReceiveBuffer, 0x20);
    tooLong.insert(tooLong.end(), {0x10, 0x03});
    line.insert(line.end(), tooLong.begin(), tooLong.end());
    const Bytes third = encodeSerialPacket(27, {3, 0});
    line.insert(line.end(), third.begin(), third.end());

    const std::vector<Packet> packets = decodeAll(line);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].id, 34);
    EXPECT_EQ(packets[0].data, (Bytes{0x10, 0x10, 0x03, 0x10}));
    EXPECT_EQ(packets[1].id, 12);
    EXPECT_EQ(packets[2].id, 27);
    EXPECT_EQ(packets[2].data, (Bytes{3, 0}));
}

// Bytes 0-3 hold the layer, 4-7 the id and 8-11 the data size, each least significant byte first,
// and the data follows.
TEST(GarminUsbPackets, HeaderIsTwelveLittleEndianBytes) {
    const Packet packet{kApplicationLayer, 0x0123, {9, 8, 7}};
    const Bytes bytes = encodeUsbPacket(packet);
    EXPECT_EQ(bytes, (Bytes{20, 0, 0, 0, 0x23, 0x01, 0, 0, 3, 0, 0, 0, 9, 8, 7}));

    Bytes two = bytes;
    const Bytes second = encodeUsbPacket({kUsbProtocolLayer, kSessionStarted, {1, 2, 3, 4}});
    two.insert(two.end(), second.begin(), second.end());
    // This header announces 200 data bytes but only one follows, so decoding stops here and
    // returns just the two complete packets before it.
    two.insert(two.end(), {20, 0, 0, 0, 34, 0, 0, 0, 200, 0, 0, 0, 1});  // announces more than it holds
    const std::vector<Packet> packets = decodeUsbPackets(two);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].id, 0x0123);
    EXPECT_EQ(packets[0].data, packet.data);
    EXPECT_TRUE(packets[1].is(kUsbProtocolLayer, kSessionStarted));
    EXPECT_EQ(packets[1].data, (Bytes{1, 2, 3, 4}));
}

// Builds a protocol array of three bytes per entry: the tag character, then the number least
// significant byte first, e.g. {'D', 301} gives 'D', 0x2D, 0x01.
Bytes protocols(const std::vector<std::pair<char, std::uint16_t>>& entries) {
    Bytes data;
    for (const auto& [tag, number] : entries)
        data.insert(data.end(), {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(number & 0xFF),
                                 static_cast<std::uint8_t>(number >> 8)});
    return data;
}

TEST(GarminProtocolArray, PicksTheDataTypesAndChecksWhatTheDownloadsNeed) {
    struct Case {
        std::vector<std::pair<char, std::uint16_t>> entries;
        bool sufficient;
        int waypointType;
        int trackType;
        bool indexed;
    };
    // A list is sufficient only with L1, A10, A100, a known waypoint type and a known track point
    // type; D311 in the list turns on indexed headers, and D310 does not.
    const Case cases[] = {
        {{{'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'A', 301}, {'D', 310}, {'D', 301}}, true, 108, 301, false},
        // D301 wins over D302 and D304, D108 over D109 and D110, whatever the order listed.
        {{{'L', 1}, {'A', 10}, {'A', 100}, {'D', 110}, {'D', 109}, {'D', 304}, {'D', 302}, {'D', 311}},
         true, 109, 302, true},
        {{{'L', 1}, {'A', 10}, {'D', 108}, {'D', 301}}, false, 108, 301, false},     // no A100
        {{{'L', 1}, {'A', 10}, {'A', 100}, {'D', 301}}, false, 0, 301, false},      // no waypoint type
        {{{'L', 2}, {'A', 10}, {'A', 100}, {'D', 108}, {'D', 301}}, false, 108, 301, false},  // other link
        {{{'L', 1}, {'A', 10}, {'A', 100}, {'D', 108}, {'D', 300}}, false, 108, 0, false},   // no point type
        {{{'L', 1}, {'A', 100}, {'D', 108}, {'D', 304}}, false, 108, 304, false},            // no A010
    };
    for (const Case& c : cases) {
        Bytes data = protocols(c.entries);
        // The lone trailing tag is shorter than one entry and must be ignored rather than read
        // past the end.
        data.push_back('D');  // a cut entry at the end
        const Capabilities caps = parseProtocolArray(data);
        EXPECT_EQ(caps.sufficient(), c.sufficient);
        EXPECT_EQ(caps.waypointType, c.waypointType);
        EXPECT_EQ(caps.trackPointType, c.trackType);
        EXPECT_EQ(caps.indexedHeaders, c.indexed);
    }
}

TEST(GarminProduct, NamesFromTheDescription) {
    // Product data holds the id least significant byte first and two further bytes, then a
    // zero-terminated description, and only that first text is used.
    auto product = [](std::uint16_t id, const std::string& description) {
        Bytes data{static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8), 0x72, 0x01};
        for (const char c : description) data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(0);
        data.insert(data.end(), {'x', 'y', 0});  // further texts are not part of it
        return data;
    };
    // Over serial the name is the description's first word plus " ID" and the product id, the
    // firmware is the text after "Software Version", and no serial number is known.
    const ReceiverInfo serial = describeProduct(product(272, "Trailmaster 12 Software Version 3.70"), false, {});
    EXPECT_EQ(serial.deviceName, "Trailmaster ID272");
    EXPECT_EQ(serial.firmware, "3.70");
    EXPECT_EQ(serial.serialNo, "unknown");
    EXPECT_EQ(serial.title, "Trailmaster");

    // With a USB unit id the name has no id suffix, and the serial number is the unit id written
    // in decimal.
    const ReceiverInfo usb = describeProduct(product(272, "Trailmaster 12 Software Version 3.70"), true, 3456789012u);
    EXPECT_EQ(usb.deviceName, "Trailmaster");
    EXPECT_EQ(usb.serialNo, "3456789012");
    EXPECT_EQ(usb.unitId, 3456789012u);

    // A one-word description has no version text, so the firmware falls back to the whole
    // description.
    const ReceiverInfo single = describeProduct(product(7, "Pathfinder"), false, {});
    EXPECT_EQ(single.deviceName, "Pathfinder ID7");
    EXPECT_EQ(single.firmware, "Pathfinder");
    EXPECT_EQ(describeProduct({1}, false, {}).deviceName, " ID0");  // too short for anything
}

// Lays out latitude, longitude, seconds and the altitude's float bits as little-endian 32-bit
// values at offsets 0, 4, 8 and 12; the remaining bytes up to size stay zero for the caller to
// fill.
Bytes point(std::int32_t lat, std::int32_t lon, std::int32_t seconds, float alt, std::size_t size) {
    Bytes data(size, 0);
    auto put = [&data](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, static_cast<std::uint32_t>(lat));
    put(4, static_cast<std::uint32_t>(lon));
    put(8, static_cast<std::uint32_t>(seconds));
    std::uint32_t bits;
    std::memcpy(&bits, &alt, 4);
    put(12, bits);
    return data;
}

// Semicircles map 2^31 to 180 degrees, so 0x40000000 reads as 90 and -0x20000000 as -45; the
// new-track flag is byte 20 for D301 and byte 24 for D302.
TEST(GarminRecords, TrackPointsOfEachType) {
    Bytes d301 = point(0x40000000, -0x20000000, 0, 12.5f, 21);
    d301[20] = 1;
    Bytes d302 = point(1, 2, 3, -4.0f, 25);
    d302[20] = 1;  // the temperature's byte, not the flag
    Bytes d302New = d302;
    d302New[24] = 1;
    const Bytes d304 = point(kNoPosition, kNoPosition, 100, 0.0f, 23);

    const TrackPointRecord a = decodeTrackPoint(d301, 301);
    EXPECT_DOUBLE_EQ(semicirclesToDegrees(a.latitude), 90.0);
    EXPECT_DOUBLE_EQ(semicirclesToDegrees(a.longitude), -45.0);
    EXPECT_EQ(a.altitude, 12.5f);
    EXPECT_TRUE(a.newTrack);
    EXPECT_EQ(a.timeMs(), 631065600000);  // the receivers' epoch itself
    EXPECT_TRUE(a.storable());

    EXPECT_FALSE(decodeTrackPoint(d302, 302).newTrack);
    EXPECT_TRUE(decodeTrackPoint(d302New, 302).newTrack);
    // The same bytes read as type 304 do not set the new-track flag from byte 20.
    EXPECT_FALSE(decodeTrackPoint(d301, 304).newTrack);

    const TrackPointRecord gap = decodeTrackPoint(d304, 304);
    EXPECT_TRUE(gap.bothPositionsMissing());
    EXPECT_FALSE(gap.storable());
    // A point with only one position missing, or with negative seconds, is not storable either.
    EXPECT_FALSE(decodeTrackPoint(point(1, kNoPosition, 5, 0, 21), 301).storable());
    EXPECT_FALSE(decodeTrackPoint(point(1, 1, -1, 0, 21), 301).storable());
    // A packet cut short reads zeros, never past its end.
    EXPECT_EQ(decodeTrackPoint({1, 0, 0}, 301).latitude, 0);
}

TEST(GarminRecords, HeadersAndWaypoints) {
    // A plain header's name starts after two leading bytes and ends at its zero; the two-letter
    // name below gives "no name", and an indexed header reads a 16-bit index, 0x012C = 300.
    EXPECT_EQ(trackHeaderText({1, 255, 'R', 'U', 'N', '1', 0}, false), "RUN1");
    EXPECT_EQ(trackHeaderText({1, 255, 'R', 'U', 0}, false), "no name");
    EXPECT_EQ(trackHeaderText({0x2C, 0x01}, true), "index: 300");

    // Each waypoint type puts its name at its own offset (48, 52 or 62), while the position sits
    // at 24-31 and the altitude float at 32 in all three.
    for (const auto& [type, offset] : {std::pair{108, 48}, {109, 52}, {110, 62}}) {
        Bytes data = point(0, 0, 0, 0, static_cast<std::size_t>(offset));
        // 0x20000000 semicircles is 45 degrees and -0x10000000 is -22.5; only the first 8 bytes,
        // latitude then longitude, are copied in.
        const Bytes position = point(0x20000000, -0x10000000, 0, 0, 16);
        std::copy(position.begin(), position.begin() + 8, data.begin() + 24);
        float altitude = 3.5f;
        std::memcpy(&data[32], &altitude, 4);
        for (char c : std::string("BUOY")) data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(0);
        const WaypointRecord w = decodeWaypoint(data, type);
        EXPECT_EQ(w.name, "  BUOY") << type;
        EXPECT_DOUBLE_EQ(w.latitude, 45.0);
        EXPECT_DOUBLE_EQ(w.longitude, -22.5);
        EXPECT_DOUBLE_EQ(w.altitude, 3.5);
    }
}

}  // namespace
}  // namespace velarun::garmin
