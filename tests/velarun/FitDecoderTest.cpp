/*
 * Checks decodeFit and decodeFitFile against FIT files assembled in memory with FitFileBuilder. It
 * also checks the CRC routine and the altitude code helper they rely on. Most tests build
 * definitions and data messages, decode the bytes, and compare the returned FitRecord list,
 * problem string and complete flag with values made by expected(). Damage is added either as raw
 * builder bytes or by editing the built vector. Header, data size and checksums therefore stay
 * consistent except where a case breaks them on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "velarun/FitFileBuilder.h"
#include "velarun/readers/fit/FitCrc.h"
#include "velarun/readers/fit/FitDecoder.h"
#include "velarun/readers/fit/FitProblems.h"

namespace velarun {

// Compares all eight fields so EXPECT_EQ can check single records and whole vectors; fields a test
// leaves at their defaults must match too.
bool operator==(const FitRecord& a, const FitRecord& b) {
    return a.time == b.time && a.latitude == b.latitude && a.longitude == b.longitude && a.speed == b.speed &&
           a.altitude == b.altitude && a.heading == b.heading && a.satellites == b.satellites && a.hdop == b.hdop;
}

// Lets failure messages show a record's fields; satellites and hdop go through int so they print
// as numbers.
void PrintTo(const FitRecord& r, std::ostream* os) {
    *os << "{time " << r.time << ", lat " << r.latitude << ", lon " << r.longitude << ", speed " << r.speed
        << ", alt " << r.altitude << ", heading " << r.heading << ", sats " << int(r.satellites) << ", hdop "
        << int(r.hdop) << "}";
}

namespace {

using test::FitDeveloperFieldSpec;
using test::FitFieldSpec;
using test::FitFileBuilder;
using test::FitValue;
namespace type = test::fit_type;

// Global message numbers written into definitions: record, timestamp correlation and field
// description messages.
constexpr std::uint16_t kRecord = 20;
constexpr std::uint16_t kTimestampCorrelation = 162;
constexpr std::uint16_t kFieldDescription = 206;
// Invalid markers of the 32- and 16-bit base types; a field holding one counts as absent.
constexpr std::int64_t kInvalidSint32 = 0x7FFFFFFF;
constexpr std::int64_t kInvalidUint32 = 0xFFFFFFFF;
constexpr std::int64_t kInvalidUint16 = 0xFFFF;
// Full timestamp used by most records; the compressed-timestamp test counts its offsets from the
// low five bits given here.
constexpr std::uint32_t kTime = 1000000028;  // 2021-09-08, low five bits 28

// timestamp, latitude, longitude, altitude, speed
const std::vector<FitFieldSpec> kRecordFields = {
    {253, 4, type::kUint32}, {0, 4, type::kSint32}, {1, 4, type::kSint32}, {2, 2, type::kUint16}, {6, 2, type::kUint16}};

// Values in the order of kRecordFields: timestamp, latitude, longitude, altitude code, then speed
// in thousandths of a metre per second.
std::vector<FitValue> recordValues(std::int64_t time, std::int64_t lat, std::int64_t lon, std::int64_t altitude,
                                   std::int64_t speed) {
    return {time, lat, lon, altitude, speed};
}

// Builds the record decodeFit should return: altitude stays the raw code, speed is in metres per
// second, and heading, satellites and hdop keep FitRecord's defaults.
FitRecord expected(std::uint32_t time, std::int32_t lat, std::int32_t lon, std::uint16_t altitude, float speed) {
    FitRecord record;
    record.time = time;
    record.latitude = lat;
    record.longitude = lon;
    record.altitude = altitude;
    record.speed = speed;
    return record;
}

// Two records one second apart under local type 0; kTwoRecords is what they decode to, and tests
// append damage or further messages after them.
FitFileBuilder twoRecords(FitFileBuilder::Header header = FitFileBuilder::Header::checksum14) {
    FitFileBuilder file(header);
    file.define(0, kRecord, kRecordFields)
        .message(0, recordValues(kTime, 600000000, -100000000, 2506, 5123))
        .message(0, recordValues(kTime + 1, 600000100, -100000100, 2507, 5200));
    return file;
}

const std::vector<FitRecord> kTwoRecords = {expected(kTime, 600000000, -100000000, 2506, 5.123f),
                                            expected(kTime + 1, 600000100, -100000100, 2507, 5.2f)};

// The nine ASCII digits are the customary CRC check input; 0xBB3D is the value this CRC-16 must
// give for them.
TEST(FitCrc, MatchesTheStandardCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(fitCrc16({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xBB3D);
}

// A 12-byte header has no header CRC and a 14-byte one carries one; a 14-byte header whose CRC is
// zero must be accepted without checking it.
TEST(FitDecoder, ReadsEveryHeaderForm) {
    for (const auto header : {FitFileBuilder::Header::plain12, FitFileBuilder::Header::checksum14,
                              FitFileBuilder::Header::zeroChecksum14}) {
        SCOPED_TRACE(static_cast<int>(header));
        const auto result = decodeFit(twoRecords(header).build());
        EXPECT_TRUE(result.complete) << result.problem;
        EXPECT_EQ(result.problem, "");
        EXPECT_EQ(result.records, kTwoRecords);
    }
}

// Byte order is chosen per definition. The second message uses altitude 65000 and speed 40000 to
// show that 16-bit values above the signed range decode as unsigned. Large coordinates of both
// signs cover the 32-bit fields.
TEST(FitDecoder, ReadsBigEndianDefinitionsLikeLittleEndianOnes) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        FitFileBuilder file;
        file.define(3, kRecord, kRecordFields, bigEndian)
            .message(3, recordValues(kTime, -600000000, -1900000000, 2506, 5123))
            .message(3, recordValues(kTime + 1, 600000000, 1900000000, 65000, 40000));
        const auto result = decodeFit(file.build());
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.records, (std::vector<FitRecord>{expected(kTime, -600000000, -1900000000, 2506, 5.123f),
                                                          expected(kTime + 1, 600000000, 1900000000, 65000, 40.0f)}));
    }
}

// Trace from kTime, whose low five bits are 28. Offset 30 lies later in the same 32-second window,
// giving kTime + 2. Offset 2 is below 30, so the window rolls over: 32 - 30 + 2 = 4 more seconds,
// kTime + 6. A repeated offset adds nothing. The compressed message sent before any full timestamp
// gives no record, so five messages yield four.
TEST(FitDecoder, CompressedTimestampsCountOnFromTheLastFullTime) {
    FitFileBuilder file;
    file.define(1, kRecord, {{0, 4, type::kSint32}, {1, 4, type::kSint32}})
        .compressedMessage(1, 5, {100, 200})  // no full time yet: no point
        .define(0, kRecord, kRecordFields)
        .message(0, recordValues(kTime, 1, 1, kInvalidUint16, kInvalidUint16))
        .compressedMessage(1, 30, {2, 2})  // 28 -> 30
        .compressedMessage(1, 2, {3, 3})   // 30 -> 2 rolls over into the next 32 seconds
        .compressedMessage(1, 2, {4, 4});  // same second again
    const auto result = decodeFit(file.build());
    ASSERT_EQ(result.records.size(), 4u);
    const std::vector<std::uint32_t> times = {result.records[0].time, result.records[1].time, result.records[2].time,
                                              result.records[3].time};
    EXPECT_EQ(times, (std::vector<std::uint32_t>{kTime, kTime + 2, kTime + 6, kTime + 6}));
    // Latitude 3 shows the third record is the one whose offset wrapped.
    EXPECT_EQ(result.records[2].latitude, 3);
}

// Four field descriptions are sent. Three name developer fields 0, 1 and 2 of data index 0:
// satellites, hdop with 10 and course with 100. The fourth names a field of data index 1. The
// record definition also carries an undescribed field and that data index 1 field, and the decoder
// must skip both. Trace: hdop 12 becomes 6, as the 1.2 * 5 note says. Course 12340 with 100 is
// 123.4 degrees, held as 1234 tenths.
TEST(FitDecoder, UsesSatellitesHdopAndCourseDeveloperFieldsAndSkipsOthers) {
    FitFileBuilder file;
    file.define(2, kFieldDescription,
                {{0, 1, type::kUint8}, {1, 1, type::kUint8}, {2, 1, type::kUint8}, {3, 16, type::kString},
                 {6, 1, type::kUint8}, {7, 1, type::kSint8}})
        .message(2, {0, 0, type::kUint8, "Sat", 0xFF, 0x7F})
        .message(2, {0, 1, type::kUint16, "hdop", 10, 0})
        .message(2, {0, 2, type::kUint16, "cog", 100, 0})
        .message(2, {1, 0, type::kSint32, "calibration", 1, 0});
    // The records are big-endian while the descriptions are little-endian, so developer values
    // follow their own definition's byte order.
    const bool bigEndian = true;
    file.define(0, kRecord, kRecordFields, bigEndian,
                {{5, 3, 2, type::kByte},  // never described
                 {0, 1, 0, type::kUint8},
                 {1, 2, 0, type::kUint16},
                 {2, 2, 0, type::kUint16},
                 {0, 4, 1, type::kSint32}})
        .message(0, {kTime, 600000000, 100000000, 2506, 5123, 0, 9, 12, 12340, -5})
        .message(0, {kTime + 1, 600000000, 100000000, 2506, 5123, 0, 0xFF, kInvalidUint16, kInvalidUint16, 7});
    const auto result = decodeFit(file.build());
    ASSERT_TRUE(result.complete) << result.problem;
    ASSERT_EQ(result.records.size(), 2u);

    FitRecord first = expected(kTime, 600000000, 100000000, 2506, 5.123f);
    first.satellites = 9;
    first.hdop = 6;  // 1.2 * 5
    first.heading = 1234;
    EXPECT_EQ(result.records[0], first);
    EXPECT_EQ(result.records[1], expected(kTime + 1, 600000000, 100000000, 2506, 5.123f));
}

// Fields 73 and 78 are 32-bit speed and altitude that win over fields 6 and 2 when valid. The
// first message gives 20.5 m/s and code 3500. The second falls back to 1.0 m/s and 3000. In the
// third, enhanced altitude 80000 ends as the top code 65535.
TEST(FitDecoder, PrefersEnhancedSpeedAndAltitude) {
    const std::vector<FitFieldSpec> fields = {{253, 4, type::kUint32}, {0, 4, type::kSint32}, {1, 4, type::kSint32},
                                              {2, 2, type::kUint16},   {6, 2, type::kUint16}, {73, 4, type::kUint32},
                                              {78, 4, type::kUint32}};
    FitFileBuilder file;
    file.define(0, kRecord, fields)
        .message(0, {kTime, 1, 2, 3000, 1000, 20500, 3500})
        .message(0, {kTime + 1, 1, 2, 3000, 1000, kInvalidUint32, kInvalidUint32})
        .message(0, {kTime + 2, 1, 2, kInvalidUint16, kInvalidUint16, 70000, 80000});
    const auto result = decodeFit(file.build());
    EXPECT_EQ(result.records, (std::vector<FitRecord>{expected(kTime, 1, 2, 3500, 20.5f),
                                                      expected(kTime + 1, 1, 2, 3000, 1.0f),
                                                      expected(kTime + 2, 1, 2, 65535, 70.0f)}));
}

// A missing time, latitude or longitude drops a record, while invalid altitude and speed only
// leave them at zero. Message 6 has a 2-byte latitude for a 4-byte type, so it has no position and
// is dropped. Message 7 has a zero-size field that takes no bytes and must not shift the fields
// after it.
TEST(FitDecoder, InvalidValuesMeanNoneAndRecordsWithoutTimeOrPositionAreSkipped) {
    FitFileBuilder file;
    file.define(0, kRecord, kRecordFields)
        .message(0, recordValues(kTime, kInvalidSint32, 5, 2600, 100))
        .message(0, recordValues(kTime + 1, 5, kInvalidSint32, 2600, 100))
        .message(0, recordValues(kInvalidUint32, 5, 5, 2600, 100))
        .message(0, recordValues(kTime + 3, 5, 5, kInvalidUint16, kInvalidUint16))
        .message(0, recordValues(kTime + 4, 5, 5, 2500, 0))
        .define(1, kRecord, {{253, 4, type::kUint32}, {0, 2, type::kSint32}, {1, 4, type::kSint32}})
        .message(1, {kTime + 5, 5, 5})  // latitude field too short for its type
        .define(2, kRecord, {{253, 4, type::kUint32}, {4, 0, type::kUint8}, {0, 4, type::kSint32}, {1, 4, type::kSint32}})
        .message(2, {kTime + 6, 0, 6, 6});  // a field without bytes takes no room
    const auto result = decodeFit(file.build());
    EXPECT_TRUE(result.complete);
    // 2500 is the code of 0 m, which is a height, not "none".
    EXPECT_EQ(result.records, (std::vector<FitRecord>{expected(kTime + 3, 5, 5, 0, 0.0f),
                                                      expected(kTime + 4, 5, 5, 2500, 0.0f),
                                                      expected(kTime + 6, 6, 6, 0, 0.0f)}));
}

// Codes are (metres + 500) * 5 rounded and kept between 1 and 65535. For example, 0.25 m gives
// 2501.25, so 2501, and -0.35 m gives 2498.25, so 2498. -500 m would give 0 and becomes 1, and
// 20000 m would give 102500 and becomes 65535.
TEST(FitDecoder, AltitudeCodesRoundToTheNearestRepresentableHeight) {
    const struct {
        double metres;
        std::uint16_t code;
    } cases[] = {{0.0, 2500}, {0.25, 2501}, {-0.35, 2498}, {-500.0, 1}, {-800.0, 1}, {12606.75, 65534}, {20000.0, 65535}};
    for (const auto& c : cases) EXPECT_EQ(fitAltitudeCode(c.metres), c.code) << c.metres;
}

// Small device-relative times map through the latest correlation before them, or through the first
// one if none came yet. So 1000 - 1500 + kUtc = kUtc - 500 and 1600 gives kUtc + 100. After the
// second correlation, 1800 - 1700 + kUtc + 300 = kUtc + 400.
TEST(FitDecoder, CorrelatesRelativeTimesWithUtc) {
    constexpr std::int64_t kUtc = 1000000000;
    FitFileBuilder file;
    file.define(0, kRecord, kRecordFields)
        .define(1, kTimestampCorrelation, {{253, 4, type::kUint32}, {1, 4, type::kUint32}})
        .message(0, recordValues(1000, 1, 1, 2500, 0))  // before any correlation: the first one applies
        .message(1, {kUtc, 1500})
        .message(0, recordValues(1600, 1, 1, 2500, 0))
        .message(1, {kUtc + 300, 1700})                    // the device clock was set 100 s off
        .message(0, recordValues(1800, 1, 1, 2500, 0))
        .message(0, recordValues(kTime, 1, 1, 2500, 0));  // absolute times stay as they are
    const auto result = decodeFit(file.build());
    ASSERT_EQ(result.records.size(), 4u);
    EXPECT_EQ(result.records[0].time, kUtc - 500);
    EXPECT_EQ(result.records[1].time, kUtc + 100);
    EXPECT_EQ(result.records[2].time, kUtc + 400);
    EXPECT_EQ(result.records[3].time, kTime);
}

// Each damage follows the two good records and comes before a valid message. The cases are a data
// header for never-defined local type 5, a definition whose byte-order byte is 2, and a definition
// announcing 200 fields but holding bytes for one. Decoding stops at the damage with the matching
// problem, keeps the earlier records and never reaches the later one.
TEST(FitDecoder, DamagePartWayKeepsTheRecordsBeforeIt) {
    const std::vector<FitValue> later = recordValues(kTime + 9, 9, 9, 2500, 0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> damage;
        const char* problem;
    } cases[] = {
        {"undefined local type", {0x05, 1, 2, 3}, fit_problem::kUndefinedMessage},
        {"unknown byte order", {0x41, 0, 2, 20, 0, 0}, fit_problem::kUnknownArchitecture},
        {"definition cut short", {0x41, 0, 0, 20, 0, 200, 253, 4}, fit_problem::kMessageCut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = decodeFit(twoRecords().raw(c.damage).message(0, later).build());
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.records, kTwoRecords);
    }
}

TEST(FitDecoder, CutFileKeepsTheRecordsBeforeTheCut) {
    auto bytes = twoRecords().message(0, recordValues(kTime + 2, 7, 7, 2500, 0)).build();
    // The third record takes 17 bytes, so dropping the 2-byte file CRC and 5 more cuts it
    // mid-message.
    bytes.resize(bytes.size() - 2 - 5);  // checksum and the end of the third record gone
    const auto result = decodeFit(bytes);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.problem, fit_problem::kFileCut);
    EXPECT_EQ(result.records, kTwoRecords);
}

TEST(FitDecoder, MissingDataSizeReadsToTheEndOfTheFile) {
    auto bytes = twoRecords(FitFileBuilder::Header::plain12).build();
    // plain12 has no header CRC, so zeroing the data size in bytes 4 to 7 leaves the header
    // otherwise valid.
    bytes.resize(bytes.size() - 2);  // a file never closed has no checksum either
    std::fill(bytes.begin() + 4, bytes.begin() + 8, 0);
    const auto result = decodeFit(bytes);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.problem, fit_problem::kUnknownSize);
    EXPECT_EQ(result.records, kTwoRecords);
}

TEST(FitDecoder, WrongFileChecksumIsReportedButKeepsTheRecords) {
    auto bytes = twoRecords().build();
    // Flipping one bit of the CRC's high byte breaks only the file checksum.
    bytes.back() ^= 0x01;
    const auto result = decodeFit(bytes);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.problem, fit_problem::kFileChecksum);
    EXPECT_EQ(result.records, kTwoRecords);
}

// Each case breaks the header so nothing is decoded. Byte 9 lies inside the .FIT signature and
// byte 12 is the low byte of the header CRC. A size of 11 is below the 12-byte minimum, and 13
// bytes cannot hold the 14 the header claims.
TEST(FitDecoder, UnreadableHeaderGivesNoRecords) {
    const auto good = twoRecords().build();
    auto badSignature = good;
    badSignature[9] = 'f';
    auto badHeaderChecksum = good;
    badHeaderChecksum[12] ^= 0x40;
    auto headerTooSmall = good;
    headerTooSmall[0] = 11;
    auto headerBeyondFile = good;
    headerBeyondFile.resize(13);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"empty", {}, fit_problem::kNoHeader},
        {"shorter than a header", std::vector<std::uint8_t>(good.begin(), good.begin() + 11), fit_problem::kNoHeader},
        {"no signature", badSignature, fit_problem::kNoHeader},
        {"header size below 12", headerTooSmall, fit_problem::kNoHeader},
        {"header size beyond the file", headerBeyondFile, fit_problem::kNoHeader},
        {"header checksum", badHeaderChecksum, fit_problem::kHeaderChecksum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = decodeFit(c.bytes);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_TRUE(result.records.empty());
    }
}

// A second file follows the first one's CRC, then 20 zero bytes; the records of both files come
// back in order and the padding raises no problem.
TEST(FitDecoder, ReadsChainedFilesAndIgnoresPaddingAfterThem) {
    auto bytes = twoRecords().build();
    FitFileBuilder second(FitFileBuilder::Header::plain12);
    second.define(0, kRecord, kRecordFields).message(0, recordValues(kTime + 60, 3, 4, 2600, 1000));
    const auto secondBytes = second.build();
    bytes.insert(bytes.end(), secondBytes.begin(), secondBytes.end());
    bytes.insert(bytes.end(), 20, 0);

    const auto result = decodeFit(bytes);
    EXPECT_TRUE(result.complete) << result.problem;
    auto all = kTwoRecords;
    all.push_back(expected(kTime + 60, 3, 4, 2600, 1.0f));
    EXPECT_EQ(result.records, all);
}

// Round trip through a file in the test temp directory; once the file is removed, the same path
// must report kCannotRead.
TEST(FitDecoder, DecodesAFileFromItsPath) {
    const auto path = std::filesystem::path(testing::TempDir()) / "velarun-fit-decoder-test.fit";
    const auto bytes = twoRecords().build();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    EXPECT_EQ(decodeFitFile(path).records, kTwoRecords);
    std::filesystem::remove(path);

    const auto missing = decodeFitFile(path);
    EXPECT_FALSE(missing.complete);
    EXPECT_EQ(missing.problem, fit_problem::kCannotRead);
}

// Inputs the fuzzer once found troublesome: each must decode without a fault.
TEST(FitDecoder, FuzzFindingsDecodeSafely) {
    const std::filesystem::path dir = std::filesystem::path(VELARUN_TEST_DATA) / "fuzz" / "fit";
    // Without the kept directory the test is skipped rather than failed.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no fuzz findings kept";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        const auto result = decodeFitFile(entry.path());
        // A result is complete exactly when it carries no problem text, whatever the input.
        EXPECT_EQ(result.complete, result.problem.empty());
    }
}

}  // namespace
}  // namespace velarun
