/*
 * Unit tests of the model layer: PointArray growth, zero filling, erasing and large-page
 * alignment, the text of segment names, conversions between calendar fields and UTC, path
 * extensions, and moving a SatelliteStore. The tests share no state. The alignment test maps a
 * blocking page with mmap just past the array, so that growing cannot extend the array in place
 * and has to move it, and it unmaps that page at the end.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "velarun/model/PointArray.h"
#include "velarun/model/SatelliteStore.h"
#include "velarun/model/SegmentName.h"
#include "velarun/model/SourceFormat.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;

namespace {

// Compares raw bytes with a static, and therefore zero-initialised, record, so padding must be
// zero as well; this is how the tests see that fresh capacity reads as zero.
bool isZero(const TrackPoint& p) {
    static const TrackPoint zero{};
    return std::memcmp(&p, &zero, sizeof p) == 0;
}

}  // namespace

TEST(PointArray, GrowsKeepingRecordsAndZeroFillingTheNewPart) {
    PointArray points;
    // reserve makes records up to the capacity writable before setSize counts them as used.
    ASSERT_TRUE(points.reserve(100000));
    for (std::size_t i = 0; i < 100000; ++i) {
        points[i].timeMs = static_cast<std::int64_t>(i);
        points[i].speed = 1.5;
    }
    points.setSize(100000);
    ASSERT_TRUE(points.reserve(200000));
    EXPECT_EQ(points.capacity(), 200000u);
    EXPECT_EQ(points[99999].timeMs, 99999);
    EXPECT_EQ(points[12345].speed, 1.5);
    // The loop includes index 200000, one past the capacity, so the array must keep a spare record
    // beyond it, and that record is zeroed too.
    for (std::size_t i = 100000; i <= 200000; ++i) ASSERT_TRUE(isZero(points[i])) << i;  // spare included

    points.setSize(3);
    // Erasing index 1 of three shifts record 2 down to index 1 and zeros the slot it left.
    points.erase(1);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].timeMs, 2);
    EXPECT_TRUE(isZero(points[2]));
}

// A long session lives in large pages: the array starts on a 2 MB boundary, also after a
// growth that has to move it (the address space after it being taken), and keeps its records.
TEST(PointArray, StaysOnLargePageBoundariesWhenGrowingMovesIt) {
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    PointArray points;
    ASSERT_TRUE(points.reserve(10000));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(points.data()) % kLargePage, 0u);
    points[9999].timeMs = 42;
    points.setSize(10000);

    const std::uintptr_t mappingEnd =
        reinterpret_cast<std::uintptr_t>(points.data()) + (10001 * sizeof(TrackPoint) + kLargePage - 1) / kLargePage * kLargePage;
    void* blocker = mmap(reinterpret_cast<void*>(mappingEnd), 4096, PROT_NONE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    // EEXIST means the address is already mapped, which blocks growth in place just as well.
    ASSERT_TRUE(blocker != MAP_FAILED || errno == EEXIST);  // taken either way
    const TrackPoint* before = points.data();
    ASSERT_TRUE(points.reserve(100000));
    // Growth had to move the array, yet the new base is again 2 MB aligned and both the old
    // records and the zero fill survive.
    EXPECT_NE(points.data(), before);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(points.data()) % kLargePage, 0u);
    EXPECT_EQ(points[9999].timeMs, 42);
    EXPECT_TRUE(isZero(points[10000]));
    EXPECT_TRUE(isZero(points[100000]));
    if (blocker != MAP_FAILED) munmap(blocker, 4096);
}

TEST(SegmentName, SameDayAndTwoDayForms) {
    const std::int64_t start = utcSeconds(2024, 6, 1, 9, 5, 7) * 1000 + 400;
    // When the end falls on the same day, only its clock time is printed, padded so that the point
    // count lines up with the two-day form; the start's 400 ms are dropped.
    EXPECT_EQ(segmentName(start, utcSeconds(2024, 6, 1, 10, 0, 0) * 1000, 42),
              "2024.06.01 09:05:07 - 10:00:00                       42 points");
    EXPECT_EQ(segmentName(start, utcSeconds(2024, 6, 2, 1, 2, 3) * 1000, 123456),
              "2024.06.01 09:05:07 - 2024.06.02 01:02:03 123456 points");
    // The given 7.6 s stands in place of the start's own seconds and is printed as 08.
    EXPECT_EQ(segmentNameWithStartSeconds(start, 7.6, utcSeconds(2024, 6, 1, 10, 0, 0) * 1000, 1),
              "2024.06.01 09:05:08 - 10:00:00                        1 points");
}

TEST(UtcTime, NormalisesOutOfRangeFieldsLikeTimegm) {
    const struct {
        int y, mo, d, h, mi, s;
        std::int64_t expected;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},
        {2024, 2, 29, 23, 59, 59, 1709251199},
        {2024, 13, 1, 0, 0, 0, 1735689600},   // month 13 = January 2025
        {2024, 0, 1, 0, 0, 0, 1701388800},    // month 0 = December 2023
        {2024, 3, 0, 0, 0, 0, 1709164800},    // day 0 = 29 February
        {2024, 1, 1, 0, -1, 0, 1704067140},   // a minute before midnight
        {1969, 12, 31, 23, 59, 59, -1},
    };
    // utcSeconds must carry out-of-range months, days and minutes into the neighbouring fields,
    // and must give negative values before 1970.
    for (const auto& c : cases) EXPECT_EQ(utcSeconds(c.y, c.mo, c.d, c.h, c.mi, c.s), c.expected) << c.y << "-" << c.mo;
}

TEST(UtcTime, CalendarOfMilliseconds) {
    const CalendarTime t = calendarFromMs(1709251199999);
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
              (std::vector<int>{2024, 2, 29, 23, 59, 59, 999}));
    // One millisecond before the epoch floors to 23:59:59.999 of the day before, rather than being
    // truncated toward zero.
    const CalendarTime before = calendarFromMs(-1);
    EXPECT_EQ((std::vector<int>{before.year, before.month, before.day, before.second, before.millisecond}),
              (std::vector<int>{1969, 12, 31, 59, 999}));
}

// The lookups of a format by extension are tested with the reader table.
TEST(SourceFormat, ExtensionOfAPath) {
    // Only the last dot of the file name counts: the dot in the directory a.b is ignored, and the
    // extension comes back without its dot.
    EXPECT_EQ(extensionOf("/a.b/c.d.txt"), "txt");
    EXPECT_EQ(extensionOf("noext"), "");
}

TEST(SatelliteStore, MovingHandsTheSlotsOver) {
    velarun::SatelliteStore store;
    const std::uint32_t ref = store.allocate();
    store.at(ref).usedPrn[0] = 17;
    velarun::SatelliteStore moved(std::move(store));
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.at(ref).usedPrn[0], 17);
    EXPECT_EQ(store.size(), 0u);  // NOLINT(bugprone-use-after-move): a moved-from store is empty
    velarun::SatelliteStore assigned;
    assigned.allocate();
    // Move assignment replaces the slot the target already held, so ref still reaches the moved
    // value 17.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.at(ref).usedPrn[0], 17);
}
