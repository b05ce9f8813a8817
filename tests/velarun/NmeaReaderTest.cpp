/*
 * Tests loading NMEA text files into track points. Checksums are checked in either hex case. Each
 * valid RMC yields one point, which takes fields from the GGA, GSA and GSV sentences read before
 * it. Coordinates, times and altitude are converted to degrees, UTC milliseconds and metres. Other
 * talkers, comments, bad checksums and unknown kinds are passed over, and a file with no RMC
 * reports an error. Each test writes its text into a temporary folder and loads it through
 * loadText.
 */
#include <gtest/gtest.h>

#include "support/LoadHelpers.h"
#include "support/NmeaLines.h"
#include "velarun/readers/text/NmeaReader.h"
#include "velarun/model/SatelliteStore.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// The text is written as log.nmea in the given folder and loaded as a one-file session.
// minReadKnots defaults to 0.
LoadedSession loadText(const TempDir& dir, const std::string& text, int minReadKnots = 0) {
    return LoadedSession({dir.write("log.nmea", text)}, minReadKnots);
}

}  // namespace

TEST(NmeaChecksum, AcceptsEitherCaseAndRejectsDamage) {
    const std::string good = sentence("GPRMC,120000.000,A,5330.0000,N,00300.0000,W,10.0,90.0,010624,,");
    std::string lower = good;
    // Only the letters after the "*" are lowercased, so just the checksum digits change case and
    // the body stays the same.
    for (auto& c : lower)
        if (c >= 'A' && c <= 'F' && &c > &lower[lower.find('*')]) c = static_cast<char>(c - 'A' + 'a');
    std::string damaged = good;
    // Index 10 is a digit of the time field, so the body no longer fits its checksum.
    damaged[10] = '9';
    const struct {
        std::string line;
        bool valid;
    } cases[] = {
        {good, true},
        {lower, true},
        {damaged, false},
        {"$GPRMC,1*", false},                            // shorter than 8 characters after the star
        {"$GPRMC,120000,A,5330,N,00300,W,1,1,010624", false},  // no star
        {"$GPRMC,12*ZZ\r\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(hasValidNmeaChecksum(c.line.c_str()), c.valid) << c.line;
}

TEST(NmeaReader, OnePointPerRmcWithTheSentencesBeforeIt) {
    TempDir dir;
    // The second RMC keeps the GSA values (pdop 1.8) but not the GGA altitude, so that altitude
    // reads 0. Its time is 200 ms after the first.
    const std::string text = gga(12, 0, 0) +
                             sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,1.8,1.0,1.5") +
                             rmc(12, 0, 0.0, 10.0) +
                             rmc(12, 0, 0.2, 11.0);  // carries GSA over, loses the altitude
    auto loaded = loadText(dir, text);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    const TrackPoint& first = loaded.point(0);
    EXPECT_EQ(first.timeMs, 1717243200000);  // 2024-06-01 12:00:00 UTC
    EXPECT_DOUBLE_EQ(first.latitude, 53.5);
    EXPECT_DOUBLE_EQ(first.longitude, -3.0);
    EXPECT_DOUBLE_EQ(first.groundSpeed, 10.0 * 1.852);
    EXPECT_DOUBLE_EQ(first.altitude, 60.0);  // altitude + geoidal separation
    EXPECT_DOUBLE_EQ(first.hdop, 0.9);       // the fix-data HDOP wins over the DOP sentence's
    EXPECT_DOUBLE_EQ(first.pdop, 1.8);
    EXPECT_DOUBLE_EQ(first.vdop, 1.5);
    // The GSA used list names four satellites (04, 05, 09, 12), which gives the count of 4.
    EXPECT_EQ(first.satsUsed, 4);  // counted from the used list
    EXPECT_EQ(first.fixScore, 30 + 10 + 3);
    const TrackPoint& second = loaded.point(1);
    EXPECT_EQ(second.timeMs, 1717243200200);
    EXPECT_DOUBLE_EQ(second.altitude, 0.0);
    EXPECT_DOUBLE_EQ(second.pdop, 1.8);
    const FileDataFlags& flags = loaded.session.fileFlags[0];
    EXPECT_EQ(flags.ggaMask, 0x7fu);
    EXPECT_EQ(flags.gsaMask, 0x3fu);
    EXPECT_TRUE(flags.hasHdop && flags.hasDeviceSpeed && flags.hasFixStatus);
    EXPECT_TRUE(loaded.session.hasVdop && loaded.session.hasPdop);
}

TEST(NmeaReader, FieldConversions) {
    TempDir dir;
    const std::string text =
        sentence("GPRMC,235959.999,A,4830.0,S,01215.5,W,1.0,359.5,311219,,") +
        sentence("GPGGA,000001,,,,,2,05,,500.5,M,46.5,M,,") +
        sentence("GPRMC,000001.000,V,4830.0,N,01215.5,E,1.0,0.0,010120,,");
    auto loaded = loadText(dir, text);
    ASSERT_EQ(loaded.session.pointCount(), 2u);
    EXPECT_DOUBLE_EQ(loaded.point(0).latitude, -48.5);
    EXPECT_NEAR(loaded.point(0).longitude, -(12 + 15.5 / 60), 1e-12);
    EXPECT_EQ(loaded.point(0).timeMs, 1577836799999);  // 2019-12-31 23:59:59.999 UTC
    // The GGA comes after the first RMC, so only the second point gets 500.5 + 46.5 = 547.0.
    EXPECT_DOUBLE_EQ(loaded.point(1).altitude, 547.0);
    EXPECT_EQ(loaded.point(1).fixScore, 0);  // status V: not a valid fix, though later in time
}

TEST(NmeaReader, IgnoresOtherTalkersAndBadLines) {
    TempDir dir;
    // The GNRMC, the comment lines, the garbage, the VTG and the RMC with checksum "*00" are all
    // passed over. Only the RMC at 12:00:02 counts, so timeMs modulo one minute is 2000.
    const std::string text = sentence("GNRMC,120000.000,A,5330.0000,N,00300.0000,W,10.0,90.0,010624,,") +
                             "# a comment\r\n" + "%another\r\n" + "garbage\r\n" +
                             sentence("GPVTG,90.0,T,,M,10.0,N,18.5,K") +
                             "$GPRMC,120001.000,A,5330.0000,N,00300.0000,W,10.0,90.0,010624,,*00\r\n" +
                             rmc(12, 0, 2.0, 10.0);
    auto loaded = loadText(dir, text);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.pointCount(), 1u);
    EXPECT_EQ(loaded.point(0).timeMs % 60000, 2000);
}

TEST(NmeaReader, SatellitesInViewFillTheirSlots) {
    TempDir dir;
    // Message 2 of 3 fills slots 4 to 7, four satellites per message, so slot 7 holds the fourth
    // PRN, 22. Message 3 fills slot 8. The total field 09 gives satsInView.
    std::string text = sentence("GPGSV,3,2,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25") +
                       sentence("GPGSV,3,3,09,30,31,32,33") + rmc(12, 0, 0, 10.0);
    auto loaded = loadText(dir, text);
    ASSERT_EQ(loaded.session.pointCount(), 1u);
    const TrackPoint& p = loaded.point(0);
    EXPECT_EQ(p.satsInView, 9);
    ASSERT_NE(p.satelliteRef, 0u);
    const SatelliteSlots& slots = loaded.session.satellites.at(p.satelliteRef);
    EXPECT_EQ(slots.viewPrn[4], 10);
    EXPECT_EQ(slots.viewElevation[4], 11);
    EXPECT_EQ(slots.viewAzimuth[4], 12);
    EXPECT_EQ(slots.viewSnr[4], 13);
    EXPECT_EQ(slots.viewPrn[7], 22);
    EXPECT_EQ(slots.viewPrn[8], 30);
    EXPECT_EQ(slots.viewSnr[8], 33);
    EXPECT_EQ(slots.viewPrn[0], 0);  // message 1 never came
}

// Without an RMC no point is made, so the load fails with a single message.
TEST(NmeaReader, FileWithoutRmcGivesNoPoints) {
    TempDir dir;
    auto loaded = loadText(dir, gga(12, 0, 0) + gga(12, 0, 1));
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.ui.messages, (std::vector<std::string>{"no trackpoints found !"}));
}
