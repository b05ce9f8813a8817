/*
 * Loads FIT files built with FitFileBuilder through LoadedSession from a temporary directory. It
 * checks the track points, file flags and user messages the reader produces. track() supplies
 * three records whose developer fields carry satellites, hdop and course. One of them has those
 * invalid and one has an out-of-range satellite count. The other tests derive damaged or altered
 * files from it.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "velarun/FitFileBuilder.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

using test::FitFileBuilder;
namespace type = test::fit_type;

constexpr std::uint16_t kRecord = 20;
constexpr std::uint16_t kFieldDescription = 206;
constexpr std::int64_t kTime = 1000000000;  // seconds since 1989-12-31
constexpr std::int64_t kNone16 = 0xFFFF;
// Invalid markers of 16- and 8-bit fields.
constexpr std::int64_t kNone8 = 0xFF;

// Records with time, position, altitude and speed, and satellites, HDOP and course as the
// developer fields some watches write.
FitFileBuilder track() {
    FitFileBuilder file;
    // Field descriptions register developer fields 0, 1 and 2 of data index 0 as satellites, hdop
    // scaled by 10 and course scaled by 100.
    file.define(1, kFieldDescription,
                {{0, 1, type::kUint8}, {1, 1, type::kUint8}, {2, 1, type::kUint8}, {3, 16, type::kString},
                 {6, 1, type::kUint8}, {7, 1, type::kSint8}})
        .message(1, {0, 0, type::kUint8, "Sat", 0xFF, 0x7F})
        .message(1, {0, 1, type::kUint16, "hdop", 10, 0})
        .message(1, {0, 2, type::kUint16, "cog", 100, 0});
    file.define(0, kRecord,
                {{253, 4, type::kUint32}, {0, 4, type::kSint32}, {1, 4, type::kSint32}, {2, 2, type::kUint16},
                 {6, 2, type::kUint16}},
                false, {{0, 1, 0, type::kUint8}, {1, 2, 0, type::kUint16}, {2, 2, 0, type::kUint16}});
    // 600000000 semicircles are 50.2914... degrees; altitude code 2500 is 0 m; 5.123 m/s
    file.message(0, {kTime, 600000000, -100000000, 2500, 5123, 9, 12, 12340});
    // Second record: altitude, satellites, hdop and course are all invalid.
    file.message(0, {kTime + 1, 600000100, -100000100, kNone16, 6000, kNone8, kNone16, kNone16});
    // Third record: altitude code 3000 is 100 m, the satellite count is 33, hdop 10 gives 1.0 and
    // course is 0.
    file.message(0, {kTime + 2, 600000200, -100000200, 3000, 7000, 33, 10, 0});
    return file;
}

// Copies the bytes one for one into the string TempDir::write takes.
std::string asText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(FitReader, EveryRecordWithAPositionIsAFix) {
    TempDir dir;
    LoadedSession loaded({dir.write("activity.fit", asText(track().build()))});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    ASSERT_EQ(loaded.session.pointCount(), 3u);
    EXPECT_EQ(loaded.session.format, SourceFormat::Fit);

    const TrackPoint& p = loaded.point(0);
    EXPECT_EQ(p.timeMs, (utcSeconds(1989, 12, 31, 0, 0, 0) + kTime) * 1000);
    // Degrees are semicircles times 180 / 2^31, and ground speed is m/s times 3.6, computed from
    // the same float 5.123f the decoder yields.
    EXPECT_DOUBLE_EQ(p.latitude, 600000000 * 180.0 / 2147483648.0);
    EXPECT_DOUBLE_EQ(p.longitude, -100000000 * 180.0 / 2147483648.0);
    EXPECT_DOUBLE_EQ(p.groundSpeed, 5.123f * 3.6);
    EXPECT_EQ(p.altitude, 0.0);  // code 2500
    EXPECT_EQ(p.satsUsed, 9);
    EXPECT_DOUBLE_EQ(p.hdop, 1.2);
    EXPECT_DOUBLE_EQ(p.course, 123.4);
    EXPECT_EQ(p.fixScore, 40);

    // Altitude and HDOP a record lacks are none; its satellite count and course are those the
    // workspace still holds from the record before, as for every record reader.
    const TrackPoint& bare = loaded.point(1);
    EXPECT_EQ(bare.timeMs, p.timeMs + 1000);
    EXPECT_EQ(bare.altitude, 0.0);
    EXPECT_EQ(bare.satsUsed, 9);
    EXPECT_EQ(bare.hdop, 0.0);
    EXPECT_DOUBLE_EQ(bare.course, 123.4);

    const TrackPoint& last = loaded.point(2);
    EXPECT_DOUBLE_EQ(last.altitude, 100.0);
    EXPECT_EQ(last.satsUsed, 9);  // more than 32 satellites is no count
    EXPECT_DOUBLE_EQ(last.hdop, 1.0);

    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x78u);
    EXPECT_TRUE(flags.hasDeviceSpeed);
    EXPECT_TRUE(flags.hasHdop);
    EXPECT_EQ(loaded.session.sampleIntervalMs[0], 1000);
}

TEST(FitReader, DamagedFilesKeepTheRecordsBeforeTheDamage) {
    const std::vector<std::uint8_t> whole = track().build();
    TempDir dir;
    // cut inside the last record: the first two stay
    LoadedSession cut({dir.write("cut.fit", asText(whole).substr(0, whole.size() - 8))});
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(cut.session.pointCount(), 2u);
    EXPECT_TRUE(cut.ui.messages.empty());

    // 300 copies of one byte hold no FIT header, so the load fails with a single message.
    LoadedSession garbage({dir.write("garbage.fit", std::string(300, '\x2A'))});
    EXPECT_FALSE(garbage.ok);
    EXPECT_EQ(garbage.ui.messages, std::vector<std::string>{"no trackpoints found !"});
}

TEST(FitReader, HeadingZeroKeepsTheCourseOfTheRecordBefore) {
    FitFileBuilder file;
    file.define(1, kFieldDescription,
                {{0, 1, type::kUint8}, {1, 1, type::kUint8}, {2, 1, type::kUint8}, {3, 16, type::kString},
                 {6, 1, type::kUint8}, {7, 1, type::kSint8}})
        .message(1, {0, 0, type::kUint16, "cog", 10, 0});
    // Only a course developer field, scaled by 10, so values are tenths of a degree.
    file.define(0, kRecord, {{253, 4, type::kUint32}, {0, 4, type::kSint32}, {1, 4, type::kSint32}}, false,
                {{0, 2, 0, type::kUint16}});
    const std::int64_t headings[] = {900, 0, kNone16, 1805, 0};  // tenths of a degree; 0 and none set none
    for (std::int64_t k = 0; k < 5; ++k) file.message(0, {kTime + k, 600000000 + k, 100000000, headings[k]});
    TempDir dir;
    LoadedSession loaded({dir.write("heading.fit", asText(file.build()))});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 5u);
    // A heading of 0 or the invalid marker keeps the previous course: 90.0 carries over twice,
    // then 180.5 carries over once.
    const double courses[] = {90.0, 90.0, 90.0, 180.5, 180.5};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(loaded.point(k).course, courses[k]) << k;
}
