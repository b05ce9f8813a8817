/*
 * Feeds GPY binary logs, built by helpers from a header, full frames, delta frames and frames of
 * other types, through the loading core, then checks the points, flags, identity and messages.
 * Delta frames add their offsets to the last full frame, and frames of other types are passed
 * over. Damage ends reading but keeps the points already read. The last test checks the frame
 * checksum directly.
 */
#include <gtest/gtest.h>

#include "support/BinaryFormatFixtures.h"
#include "support/LoadHelpers.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/binary/GpyFrame.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// 2022-03-29 10:00:00 UTC in milliseconds, the time of the reference full frame.
const std::int64_t kTen = utcSeconds(2022, 3, 29, 10, 0, 0) * 1000;

}  // namespace

TEST(GpyReader, DeltaFramesCountFromTheLastFullFrame) {
    GpyFull reference{kTen};
    // Deltas follow at +200, +400, +600 twice and +700 ms; the second +600 is not later than the
    // one before and is dropped, leaving five points. The delta with a spoilt checksum and type
    // 0x00 still gives a point.
    const std::string file = gpyHeader() + gpyFull(reference) +
                             gpyDelta({.timeMs = 200, .speed = -40, .latitude = 4, .longitude = 18, .heading = 150}) +
                             gpyDelta({.timeMs = 400, .latitude = 8, .spoilChecksum = true, .type = 0x00}) +
                             gpyOtherFrame(0xDE, 24) + gpyDelta({.timeMs = 600, .satellites = 0}) +
                             gpyDelta({.timeMs = 600}) +  // not later: not taken
                             gpyOtherFrame(0x40, 16) + gpyDelta({.timeMs = 700, .satellites = 2});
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
    // The delta units follow from the numbers: latitude 4 adds 0.0000004 degrees to 27.6110889,
    // longitude 18 adds 0.0000018, speed -40 takes 10000 to 9960 units of 0.0036 km/h, and heading
    // 150 adds 1.5 degrees to 174.65872.
    EXPECT_DOUBLE_EQ(moved.latitude, 27.6110893);
    EXPECT_DOUBLE_EQ(moved.longitude, -97.2969182);
    EXPECT_DOUBLE_EQ(moved.groundSpeed, 9960 * 0.0036);
    EXPECT_DOUBLE_EQ(moved.course, 176.15872);
    // The reference stays the full frame's: the next delta is not added to the previous one.
    EXPECT_DOUBLE_EQ(loaded.point(2).latitude, 27.6110897);
    // This delta carries no longitude offset, so the full frame's longitude is kept.
    EXPECT_DOUBLE_EQ(loaded.point(2).longitude, -97.29692);

    EXPECT_EQ(loaded.point(3).satsUsed, 0);
    // With no satellites the hdop stays the full frame's 0.95.
    EXPECT_DOUBLE_EQ(loaded.point(3).hdop, 0.95);
    EXPECT_EQ(loaded.point(3).fixScore, 30);  // no satellites: neither quality nor mode
    EXPECT_EQ(loaded.point(4).fixScore, 42);  // two satellites: a 2-D mode

    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x78u);
    EXPECT_EQ(flags.gsaMask, 0x17u);
    EXPECT_TRUE(flags.hasDeviceSpeed);
    const DeviceIdentity& identity = loaded.session.identity;
    // The identity comes from the header the helper builds.
    EXPECT_EQ(identity.userName, "Nina");
    EXPECT_EQ(identity.serialNo[0], "M1994");
    EXPECT_EQ(identity.firmware[0], "5.01");
}

// Each case reads one damaged file: a cut header gives no points at all, while garbage, a cut full
// frame, or a broken frame of another type stops reading with the full frame's point kept.
TEST(GpyReader, DamagedFramesEndTheFileAndKeepItsPoints) {
    const std::string start = gpyHeader() + gpyFull({kTen});
    const struct {
        std::string file;
        std::size_t points;
        std::vector<std::string> messages;
    } cases[] = {
        {gpyHeader().substr(0, 50), 0, {"cannot read header from binary file!", "no trackpoints found !"}},
        {start + std::string(10, '\xD0'), 1, {"cannot read frame from binary file!"}},
        {start + gpyFull({kTen + 100}).substr(0, 25), 1, {"cannot read full frame from binary file!"}},
        {start + gpyOtherFrame(0x41, 4) + gpyDelta({.timeMs = 100}), 1, {"cannot read frame from binary file!"}},
        {start + gpyOtherFrame(0x41, 300).substr(0, 40), 1, {"cannot read frame from binary file!"}},
        // a delta frame before any full frame has nothing to refer to
        {gpyHeader() + gpyDelta({.timeMs = 100}) + gpyFull({kTen}) + gpyDelta({.timeMs = 100}), 2, {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        LoadedSession loaded({dir.write("damaged.gpy", c.file)});
        EXPECT_EQ(loaded.session.pointCount(), c.points);
        EXPECT_EQ(loaded.ui.messages, c.messages);
        if (c.points > 0) {
            // The first point is always the reference full frame's, never that of a delta.
            EXPECT_EQ(loaded.point(0).timeMs, kTen);
        }
    }
}

TEST(GpyFrame, ChecksumIsTheFletcherSumStoredLowByteFirst) {
    const std::string good = gpyFull({kTen});
    ByteBuilder spoilt;
    // Byte 13 is raised by one so that the stored checksum no longer matches.
    spoilt.append(good).put<std::uint8_t>(13, static_cast<std::uint8_t>(good[13] + 1));
    const auto span = [](const std::string& bytes) {
        return ByteSpan(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    };
    EXPECT_TRUE(decodeGpyFullFrame(span(good)).checksumMatches);
    EXPECT_FALSE(decodeGpyFullFrame(span(spoilt.bytes())).checksumMatches);
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(gpyChecksum(bytes), 0x0A06);  // sums 1, 3, 6; sum of sums 10
}
