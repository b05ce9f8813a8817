/*
 * Checks CountSatellitesAt, which reads an NMEA log and reports, for the epoch at a given time in
 * ms, the satellites used in the fix-data (GGA) sentence and the in-view count from that epoch's
 * GSV sentences. A log with no GGA sentence at that time, an empty log and a missing file give no
 * value. satelliteCheckText formats the two counts.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "velarun/load/SatelliteCheck.h"

namespace velarun {
namespace {

// 2024-06-15 13:00:00.200 UTC and the epoch after it.
constexpr std::int64_t kEpochMs = 1718456400200;
// The next epoch lies 200 ms later, matching the 130000.400 sentences in the logs.
constexpr std::int64_t kNextEpochMs = kEpochMs + 200;

struct Case {
    const char* name;
    const char* log;
    std::int64_t timeMs;
    std::optional<SatelliteCounts> expected;
};

TEST(SatelliteCheck, CountsTheFixDataAndInViewSentencesOfTheEpoch) {
    // The cases cover GSV and RMC on either side of the GGA within an epoch, talkers other than
    // GP, CR LF line ends, and a two-decimal time that still names the same epoch. GSV sentences
    // that follow the next epoch's GGA must not count toward the earlier one.
    const Case cases[] = {
        {"fix data first, then in view, then RMC",
         "$GPGGA,130000.000,5255.26,N,00525.08,E,1,09,0.80,0.0,M,0.0,M,,*00\n"
         "$GPGSV,1,1,13,01,44,034,48*00\n"
         "$GPRMC,130000.000,A,5255.26,N,00525.08,E,0.0,0.0,150624,,,A*00\n"
         "$GPGGA,130000.200,5255.26,N,00525.08,E,1,10,0.80,0.0,M,0.0,M,,*00\n"
         "$GPGSA,A,3,01,25,26,04,08,07,31,12,32,18,,,1.38,0.80,1.12*02\n"
         "$GPGSV,3,1,11,01,44,034,48,25,28,124,46,26,37,248,44,04,42,016,42*74\n"
         "$GPGSV,3,2,11,08,46,172,40,07,38,264,38,31,43,171,36,12,48,211,34*78\n"
         "$GPRMC,130000.200,A,5255.26,N,00525.08,E,0.2,0.0,150624,,,A*00\n"
         "$GPGGA,130000.400,5255.26,N,00525.08,E,1,04,0.80,0.0,M,0.0,M,,*00\n"
         "$GPGSV,1,1,05,01,44,034,48*00\n",
         kEpochMs, SatelliteCounts{10, 11}},
        {"RMC opens the epoch, other talker, CR LF",
         "$GNRMC,130000.200,A,5255.26,N,00525.08,E,0.2,0.0,150624,,,A*00\r\n"
         "$GLGSV,2,1,07,65,44,034,48*00\r\n"
         "$GNGGA,130000.20,5255.26,N,00525.08,E,1,12,0.80,0.0,M,0.0,M,,*00\r\n",
         kEpochMs, SatelliteCounts{12, 7}},
        {"in-view sentences of the next epoch do not count",
         "$GPGGA,130000.200,5255.26,N,00525.08,E,1,06,0.80,0.0,M,0.0,M,,*00\n"
         "$GPGGA,130000.400,5255.26,N,00525.08,E,1,07,0.80,0.0,M,0.0,M,,*00\n"
         "$GPGSV,1,1,09,01,44,034,48*00\n",
         kEpochMs, SatelliteCounts{6, 0}},
        {"the next epoch itself", "$GPGGA,130000.200,,,,,1,06,,,,,,,*00\n$GPGGA,130000.400,,,,,1,07,,,,,,,*00\n",
         kNextEpochMs, SatelliteCounts{7, 0}},
        {"no fix-data sentence at that time", "$GPRMC,130000.200,A,5255.26,N,00525.08,E,0.2,0.0,150624,,,A*00\n",
         kEpochMs, std::nullopt},
        {"empty file", "", kEpochMs, std::nullopt},
    };
    testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is written to the same file name, overwriting the one before.
        const std::optional<SatelliteCounts> counts = CountSatellitesAt(dir.write("log.nmea", c.log), c.timeMs);
        ASSERT_EQ(counts.has_value(), c.expected.has_value());
        // Cases that expect no value have already been checked by has_value and have no fields to
        // compare.
        if (!counts) continue;
        EXPECT_EQ(counts->usedInFix, c.expected->usedInFix);
        EXPECT_EQ(counts->inView, c.expected->inView);
    }
    // A path that does not exist gives no value.
    EXPECT_FALSE(CountSatellitesAt(dir.path("missing.nmea"), kEpochMs));
    EXPECT_EQ(satelliteCheckText({10, 11}), "10 SatsGGA: - 11 SatsGSV:");
}

}  // namespace
}  // namespace velarun
