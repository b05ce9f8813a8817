#include <gtest/gtest.h>

#include "support/ByteBuilder.h"
#include "support/LoadHelpers.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/GpyFrame.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

std::string header(const std::string& user = "Nina", const std::string& serial = "M1994",
                   const std::string& firmware = "5.01") {
    ByteBuilder bytes(72);
    bytes.put<std::uint8_t>(0, 0xF0).put<std::uint16_t>(2, 72).text(6, "File copy");
    return bytes.text(22, user).text(38, serial).text(54, firmware).bytes();
}

// Appends the Fletcher checksum of the frame's bytes (spoilt on request).
std::string withChecksum(ByteBuilder frame, bool spoil = false) {
    std::uint8_t sum = 0, sumOfSums = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + frame.data()[i]);
        sumOfSums = static_cast<std::uint8_t>(sumOfSums + sum);
    }
    const std::size_t at = frame.size();
    frame.put(at, static_cast<std::uint8_t>(spoil ? sum + 1 : sum)).put(at + 1, sumOfSums);
    return frame.bytes();
}

struct Full {
    std::int64_t timeMs;
    std::int32_t speed = 10000;  // mm/s
    std::int32_t speedAccuracy = 150;
    std::int32_t latitude = 276110889;  // 1e-7 degrees
    std::int32_t longitude = -972969200;
    std::int32_t heading = 17465872;  // 1e-5 degrees
    std::uint8_t satellites = 8;
    std::uint16_t hdop = 95;  // x 100
};

std::string full(const Full& f) {
    ByteBuilder frame(34);
    frame.put<std::uint8_t>(0, 0xE0).put(2, f.hdop).put(4, f.timeMs).put(12, f.speed).put(16, f.speedAccuracy);
    frame.put(20, f.latitude).put(24, f.longitude).put(28, f.heading).put(32, f.satellites);
    return withChecksum(frame);
}

struct Delta {
    std::int16_t timeMs;
    std::int16_t speed = 0;
    std::int16_t speedAccuracy = 0;
    std::int16_t latitude = 0;
    std::int16_t longitude = 0;
    std::int16_t heading = 0;  // 1/100 degree
    std::uint8_t satellites = 8;
    std::uint16_t hdop = 95;
    bool spoilChecksum = false;
    std::uint8_t type = 0xD0;
};

std::string delta(const Delta& d) {
    ByteBuilder frame(18);
    frame.put(0, d.type).put(2, d.hdop).put(4, d.timeMs).put(6, d.speed).put(8, d.speedAccuracy);
    frame.put(10, d.latitude).put(12, d.longitude).put(14, d.heading).put(16, d.satellites);
    return withChecksum(frame, d.spoilChecksum);
}

std::string otherFrame(std::uint8_t type, std::uint16_t length) {
    return ByteBuilder(length < 4 ? 4 : length).put(0, type).put(2, length).bytes();
}

const std::int64_t kTen = utcSeconds(2022, 3, 29, 10, 0, 0) * 1000;

}  // namespace

TEST(GpyReader, DeltaFramesCountFromTheLastFullFrame) {
    Full reference{kTen};
    const std::string file = header() + full(reference) + delta({.timeMs = 200, .speed = -40, .latitude = 4,
                                                                 .longitude = 18, .heading = 150}) +
                             delta({.timeMs = 400, .latitude = 8, .spoilChecksum = true, .type = 0x00}) +
                             otherFrame(0xDE, 24) + delta({.timeMs = 600, .satellites = 0}) +
                             delta({.timeMs = 600}) +  // not later: not taken
                             otherFrame(0x40, 16) + delta({.timeMs = 700, .satellites = 2});
    TempDir dir;
    LoadedSession loaded({dir.write("log.gpy", file)});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    ASSERT_EQ(loaded.session.pointCount(), 5u);
    const std::int64_t times[] = {kTen, kTen + 200, kTen + 400, kTen + 600, kTen + 700};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(loaded.point(i).timeMs, times[i]) << i;

    const TrackPoint& p = loaded.point(0);
    EXPECT_DOUBLE_EQ(p.latitude, 27.6110889);
    EXPECT_DOUBLE_EQ(p.longitude, -97.29692);
    EXPECT_DOUBLE_EQ(p.groundSpeed, 36.0);
    EXPECT_DOUBLE_EQ(p.speedAccuracy, 0.54);
    EXPECT_DOUBLE_EQ(p.course, 174.65872);
    EXPECT_DOUBLE_EQ(p.hdop, 0.95);
    EXPECT_EQ(p.satsUsed, 8);
    EXPECT_EQ(p.fixScore, 43);
    ASSERT_NE(p.satelliteRef, 0u);
    EXPECT_EQ(loaded.session.satellites.at(p.satelliteRef).usedPrn[7], 8);

    const TrackPoint& moved = loaded.point(1);
    EXPECT_DOUBLE_EQ(moved.latitude, 27.6110893);
    EXPECT_DOUBLE_EQ(moved.longitude, -97.2969182);
    EXPECT_DOUBLE_EQ(moved.groundSpeed, 9960 * 0.0036);
    EXPECT_DOUBLE_EQ(moved.course, 176.15872);
    // The reference stays the full frame's: the next delta is not added to the previous one.
    EXPECT_DOUBLE_EQ(loaded.point(2).latitude, 27.6110897);
    EXPECT_DOUBLE_EQ(loaded.point(2).longitude, -97.29692);

    EXPECT_EQ(loaded.point(3).satsUsed, 0);
    EXPECT_DOUBLE_EQ(loaded.point(3).hdop, 0.95);
    EXPECT_EQ(loaded.point(3).fixScore, 30);  // no satellites: neither quality nor mode
    EXPECT_EQ(loaded.point(4).fixScore, 42);  // two satellites: a 2-D mode

    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x78u);
    EXPECT_EQ(flags.gsaMask, 0x17u);
    EXPECT_TRUE(flags.hasDeviceSpeed);
    const DeviceIdentity& identity = loaded.session.identity;
    EXPECT_EQ(identity.userName, "Nina");
    EXPECT_EQ(identity.serialNo[0], "M1994");
    EXPECT_EQ(identity.firmware[0], "5.01");
}

TEST(GpyReader, DamagedFramesEndTheFileAndKeepItsPoints) {
    const std::string start = header() + full({kTen});
    const struct {
        std::string file;
        std::size_t points;
        std::vector<std::string> messages;
    } cases[] = {
        {header().substr(0, 50), 0, {"cannot read header from binary file!", "no trackpoints found !"}},
        {start + std::string(10, '\xD0'), 1, {"cannot read frame from binary file!"}},
        {start + full({kTen + 100}).substr(0, 25), 1, {"cannot read full frame from binary file!"}},
        {start + otherFrame(0x41, 4) + delta({.timeMs = 100}), 1, {"cannot read frame from binary file!"}},
        {start + otherFrame(0x41, 300).substr(0, 40), 1, {"cannot read frame from binary file!"}},
        // a delta frame before any full frame has nothing to refer to
        {header() + delta({.timeMs = 100}) + full({kTen}) + delta({.timeMs = 100}), 2, {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        LoadedSession loaded({dir.write("damaged.gpy", c.file)});
        EXPECT_EQ(loaded.session.pointCount(), c.points);
        EXPECT_EQ(loaded.ui.messages, c.messages);
        if (c.points > 0) {
            EXPECT_EQ(loaded.point(0).timeMs, kTen);
        }
    }
}

TEST(GpyFrame, ChecksumIsTheFletcherSumStoredLowByteFirst) {
    const std::string good = full({kTen});
    ByteBuilder spoilt;
    spoilt.append(good).put<std::uint8_t>(13, static_cast<std::uint8_t>(good[13] + 1));
    const auto span = [](const std::string& bytes) {
        return ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_TRUE(decodeGpyFullFrame(span(good)).checksumMatches);
    EXPECT_FALSE(decodeGpyFullFrame(span(spoilt.bytes())).checksumMatches);
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(gpyChecksum(bytes), 0x0A06);  // sums 1, 3, 6; sum of sums 10
}
