/*
 * Builds SBP files (a header followed by compact records) and BIN files (records only) byte by
 * byte, loads them through LoadedSession and checks the resulting session. The tests cover header
 * identity and sample interval, the scaling of each record field, the dropping of records that go
 * back in time, satellite counts from the PRN mask or the count byte, skipped padding and a
 * cut-off tail, and the messages shown when no record can be read.
 */
#include <gtest/gtest.h>

#include "libs/binary/CompactRecord.h"
#include "support/ByteBuilder.h"
#include "support/LoadHelpers.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/binary/SbpHeader.h"

namespace velarun {
namespace {

using testing::ByteVector;
using testing::LoadedSession;
using testing::TempDir;

// The exact messages the loader shows, in this order, when a file yields no record.
constexpr const char* kCannotRead = "cannot read from binary file!";
constexpr const char* kNoTrackpoints = "no trackpoints found !";

// A full record in a fixed hour; only the minute and the millisecond of the minute vary. The
// packed time stores whole seconds, so 5123 ms packs as second 5 while millisecondOfMinute keeps
// 5123.
CompactRecord recordAt(int minute, int millisecondOfMinute = 5123) {
    CompactRecord r;
    r.hdopTimes5 = 7;
    r.satellites = 9;
    r.millisecondOfMinute = static_cast<std::uint16_t>(millisecondOfMinute);
    r.packedDateTime = packCompactDateTime({2024, 6, 1, 12, minute, millisecondOfMinute / 1000});
    r.usedSatelliteMask = 0x80000005;  // PRNs 1, 3 and 32
    r.latitudeE7 = -335000000;
    r.longitudeE7 = 1512345678;
    r.altitudeCm = -4200;
    r.speedCmPerS = 1234;
    r.courseTimes100 = 35999;
    r.climbCmPerS = -321;
    r.speedErrorCmPerS = 25;
    r.verticalSpeedErrorCmPerS = 40;
    return r;
}

ByteVector records(const std::vector<CompactRecord>& list) {
    ByteVector bytes;
    for (const CompactRecord& r : list) {
        const CompactRecordBytes encoded = encodeCompactRecord(r);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

ByteVector header(const std::string& user, const std::string& serial, int intervalMs, const std::string& firmware) {
    const SbpHeaderBytes h = encodeSbpHeader(user, serial, intervalMs, firmware);
    return ByteVector(h.begin(), h.end());
}

// Time in ms for that hour and minute, with the millisecond of the minute added to second 0.
std::int64_t msAt(int minute, int millisecondOfMinute) {
    return utcSeconds(2024, 6, 1, 12, minute, 0) * 1000 + millisecondOfMinute;
}

TEST(SbpReader, ReadsTheHeaderAndEveryRecordField) {
    TempDir dir;
    const std::string path = dir.write(
        "track.sbp", testing::asText(testing::concat({header("RIDER", "SN42", 1000, "FW1.0"),
                                                      records({recordAt(34), recordAt(35, 0), recordAt(36, 59999)})})));
    const LoadedSession loaded({path});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    const Session& s = loaded.session;
    EXPECT_EQ(s.identity.userName, "RIDER");
    EXPECT_EQ(s.identity.serialNo[0], "SN42");
    EXPECT_EQ(s.identity.firmware[0], "FW1.0");
    ASSERT_EQ(s.trackInfos.size(), 1u);
    // The track line joins user, serial and firmware, followed by the sample interval in seconds.
    EXPECT_EQ(s.trackInfos[0].text, "RIDER SN42 FW1.0 (1.0s)");
    ASSERT_EQ(s.pointCount(), 3u);
    ASSERT_EQ(s.segments.size(), 1u);

    const TrackPoint& p = loaded.point(0);
    // The point's time comes from the millisecond of the minute, including 59999 at the end of a
    // minute.
    EXPECT_EQ(p.timeMs, msAt(34, 5123));
    EXPECT_EQ(loaded.point(1).timeMs, msAt(35, 0));
    EXPECT_EQ(loaded.point(2).timeMs, msAt(36, 59999));
    // Scalings traced from recordAt: -335000000 / 1e7 = -33.5 degrees and -4200 cm = -42 m. 1234
    // cm/s is 12.34 m/s, times 3.6 gives 44.424 km/h, and -321 cm/s gives -11.556. Course 35999 /
    // 100 = 359.99, HDOP 7 / 5 = 1.4, and speed errors of 25 and 40 cm/s give 0.9 and 1.44.
    EXPECT_NEAR(p.latitude, -33.5, 1e-12);
    EXPECT_NEAR(p.longitude, 151.2345678, 1e-12);
    EXPECT_NEAR(p.altitude, -42.0, 1e-12);
    EXPECT_NEAR(p.groundSpeed, 44.424, 1e-12);
    EXPECT_NEAR(p.course, 359.99, 1e-12);
    EXPECT_NEAR(p.verticalSpeed, -11.556, 1e-12);
    EXPECT_NEAR(p.hdop, 1.4, 1e-12);
    EXPECT_NEAR(p.speedAccuracy, 0.9, 1e-12);
    EXPECT_NEAR(p.verticalSpeedAccuracy, 1.44, 1e-12);
    EXPECT_EQ(p.satsUsed, 3);
    EXPECT_EQ(loaded.satellites(0).usedPrn[0], 1);
    EXPECT_EQ(loaded.satellites(0).usedPrn[1], 3);
    EXPECT_EQ(loaded.satellites(0).usedPrn[2], 32);
    EXPECT_EQ(loaded.satellites(0).usedPrn[3], 0);
    EXPECT_EQ(p.fixScore, 42);  // 3-D fix, three satellites listed: mode 5

    EXPECT_EQ(s.fileFlags[0].ggaMask, 0x78u);
    EXPECT_EQ(s.fileFlags[0].gsaMask, 0x17u);
    EXPECT_TRUE(s.fileFlags[0].hasDeviceSpeed);
    EXPECT_TRUE(s.hasSpeedAccuracy);
    EXPECT_TRUE(s.hasVerticalSpeedAccuracy);
}

TEST(SbpReader, HeaderIntervalAndSecondUnitIdentity) {
    TempDir dir;
    const std::string first = dir.write(
        "a.sbp", testing::asText(testing::concat({header("ANNA", "111", 1000, "FW-A"), records({recordAt(34)})})));
    ByteVector fastHeader = header("BEN", "222", 1000, "FW-B");
    fastHeader[7 + 8] = '2';  // "BEN,222,1,FW-B" becomes "BEN,222,2,FW-B": the 5 Hz setting
    const std::string second =
        dir.write("b.sbp", testing::asText(testing::concat({fastHeader, records({recordAt(40)})})));
    const LoadedSession loaded({first, second});
    ASSERT_TRUE(loaded.ok);
    const Session& s = loaded.session;
    // The user name comes from the file loaded last, while serial and firmware are kept per file.
    EXPECT_EQ(s.identity.userName, "BEN");
    EXPECT_EQ(s.identity.serialNo[0], "111");
    EXPECT_EQ(s.identity.serialNo[1], "222");
    EXPECT_EQ(s.identity.firmware[1], "FW-B");
    // The interval comes from the edited setting in the header text, not from the 1000 passed to
    // header.
    EXPECT_EQ(s.sampleIntervalMs[1], 200);
    EXPECT_EQ(s.trackInfos[1].text, "BEN 222 FW-B (0.2s)");
}

TEST(SbpReader, DropsRecordsDatedBeforeTheLastAcceptedOnceTheSegmentHasBegun) {
    TempDir dir;
    // The second record may still go back in time; later ones may not.
    const std::string path = dir.write(
        "t.bin", testing::asText(records({recordAt(34), recordAt(33), recordAt(35), recordAt(34), recordAt(36)})));
    const LoadedSession loaded({path});
    ASSERT_TRUE(loaded.ok);
    // Of the five records, the later 34 is dropped because it comes after 35 has been accepted.
    ASSERT_EQ(loaded.session.pointCount(), 4u);
    EXPECT_EQ(loaded.point(0).timeMs, msAt(34, 5123));
    EXPECT_EQ(loaded.point(1).timeMs, msAt(33, 5123));
    EXPECT_EQ(loaded.point(2).timeMs, msAt(35, 5123));
    EXPECT_EQ(loaded.point(3).timeMs, msAt(36, 5123));
}

TEST(SbpReader, SatelliteCountFromMaskOrCountByte) {
    struct Case {
        std::uint32_t mask;
        std::uint8_t count;
        int satsUsed;
        int fixScore;
        std::uint32_t fileGga;
        std::uint32_t fileGsa;
    };
    const Case cases[] = {
        {0x80000000, 7, 7, 40, 0x78, 0x10},  // only the "unknown PRN" bit: the count byte
        {0x00000000, 6, 6, 40, 0x78, 0x10},  // no list: the count byte as well
        {0x00000000, 0, 0, 30, 0x60, 0x10},  // nothing reported: no 3-D flag
        {0x0000000F, 4, 4, 43, 0x78, 0x17},  // four listed: automatic 3-D
        {0x00000003, 9, 2, 42, 0x78, 0x17},  // two listed: mode 5
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Starts from a full record, so only the mask and the count byte differ between cases.
        CompactRecord r = recordAt(34);
        r.usedSatelliteMask = c.mask;
        r.satellites = c.count;
        const LoadedSession loaded({dir.write("s.bin", testing::asText(records({r})))});
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.point(0).satsUsed, c.satsUsed) << c.mask;
        EXPECT_EQ(loaded.point(0).fixScore, c.fixScore) << c.mask;
        EXPECT_EQ(loaded.session.fileFlags[0].ggaMask, c.fileGga) << c.mask;
        EXPECT_EQ(loaded.session.fileFlags[0].gsaMask, c.fileGsa) << c.mask;
    }
}

TEST(SbpReader, BinFilesHaveNoHeaderAndSkipPaddingAndATruncatedLastRecord) {
    TempDir dir;
    // Whole records of 0xFF bytes count as padding and are skipped, and the 10-byte tail, shorter
    // than a record, is dropped without a message.
    const ByteVector padding(kCompactRecordSize, 0xFF);
    const ByteVector tail(10, 0x55);
    const std::string path = dir.write(
        "log.bin",
        testing::asText(testing::concat({records({recordAt(34), recordAt(35)}), padding, records({recordAt(36)}),
                                         padding, padding, tail})));
    const LoadedSession loaded({path});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    ASSERT_EQ(loaded.session.pointCount(), 3u);
    EXPECT_EQ(loaded.point(2).timeMs, msAt(36, 5123));
    // A BIN file has no header, so its track line falls back to this text.
    EXPECT_EQ(loaded.session.trackInfos[0].text, "no trackname");
}

TEST(SbpReader, FilesWithoutARecordReportThatNothingCouldBeRead) {
    TempDir dir;
    const struct {
        const char* name;
        ByteVector bytes;
    } cases[] = {
        {"empty.bin", {}},
        {"short.bin", ByteVector(31, 1)},
        {"short.sbp", ByteVector(40, 1)},
        {"header.sbp", header("U", "S", 1000, "F")},
    };
    for (const auto& c : cases) {
        const LoadedSession loaded({dir.write(c.name, testing::asText(c.bytes))});
        EXPECT_FALSE(loaded.ok) << c.name;
        EXPECT_EQ(loaded.ui.messages, (std::vector<std::string>{kCannotRead, kNoTrackpoints})) << c.name;
    }
}

}  // namespace
}  // namespace velarun
