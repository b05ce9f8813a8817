/*
 * Tests SaveTrackpoints, which asks the user interface for a file and a type entry and may ask
 * whether to keep only the selected time range. It then writes the selected segments as SBP, GPX,
 * NMEA, CSV, DAT or XML. ScriptedUserInterface plays the user and records messages, questions and
 * offered types. exportSession gives two segments from two files with different data flags, and
 * westSession gives a one-file session. Expected text passes through crlf, so every text format
 * uses CRLF line ends, while SBP bytes are built with put, sbpBytes and packed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "support/ExportSession.h"
#include "support/LoadHelpers.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "velarun/export/TrackExport.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

// Type entries of the save dialog (0-based, without gpxFirst).
enum Entry { kSbp = 0, kGpx, kNmea, kCsv, kDat, kXml, kAllFiles };

// Each test gets a fresh temp dir, interface and exportSession. ui keeps its recorded messages and
// questions across all exported calls in one test, which is why Failures clears them between
// steps.
class TrackExport : public ::testing::Test {
protected:
    // Exports the session as the entry's type into a file of that name; its bytes.
    std::string exported(int entry, const std::string& name = "ride.out") {
        // path is kept so a test can inspect the file afterwards, as TypeListAndChoices does for
        // the entry that writes nothing.
        path = dir.path(name);
        ui.fileToSave = ChosenFile{path, entry};
        // written holds the result of the last export only.
        written = SaveTrackpoints(trackExportInput(session), ui);
        return readFile(path);
    }

    TempDir dir;
    ScriptedUserInterface ui;
    Session session = exportSession();
    std::string path;
    bool written = false;
};

// speed is the device ground speed in m/s, 36 km/h / 3.6 = 10.000. sdop 0.72 is the same speed
// error that the CSV shows in km/h.
const std::string kGpxPoint0 =
    "      <trkpt lat=\"52.500000000\" lon=\"5.250000000\">\n"
    "        <ele>1.50</ele>\n"
    "        <time>2023-11-14T22:13:20.250Z</time>\n"
    "        <sat>3</sat>\n"
    "        <speed>10.000</speed>\n"
    "        <cog>90.500</cog>\n"
    "        <hdop>0.90</hdop>\n"
    "        <vdop>1.20</vdop>\n"
    "        <pdop>1.50</pdop>\n"
    "        <sdop>0.72</sdop>\n"
    "        <vsdop>0.36</vsdop>\n"
    "        <cdop>2.50</cdop>\n"
    "        <fix>43</fix>\n"
    "      </trkpt>\n";
// 18.51 km/h / 3.6 = 5.1417, written as 5.142. This is the point the XML dump leaves out for being
// under 10 knots.
const std::string kGpxPoint1 =
    "      <trkpt lat=\"52.500100000\" lon=\"5.250200000\">\n"
    "        <ele>2.00</ele>\n"
    "        <time>2023-11-14T22:13:21.250Z</time>\n"
    "        <sat>4</sat>\n"
    "        <speed>5.142</speed>\n"
    "        <cog>91.000</cog>\n"
    "        <hdop>1.00</hdop>\n"
    "        <vdop>1.30</vdop>\n"
    "        <pdop>1.60</pdop>\n"
    "        <sdop>0.50</sdop>\n"
    "        <vsdop>0.00</vsdop>\n"
    "        <cdop>0.00</cdop>\n"
    "        <fix>20</fix>\n"
    "      </trkpt>\n";
// From the second file, which had device speeds only: no sat, hdop or fix.
const std::string kGpxPoint2 =
    "      <trkpt lat=\"-33.500000000\" lon=\"-70.250000000\">\n"
    "        <ele>-3.40</ele>\n"
    "        <time>2023-11-15T00:00:05.000Z</time>\n"
    "        <speed>5.144</speed>\n"
    "        <cog>359.990</cog>\n"
    "        <vdop>2.20</vdop>\n"
    "        <pdop>2.00</pdop>\n"
    "        <sdop>0.00</sdop>\n"
    "        <vsdop>0.00</vsdop>\n"
    "        <cdop>0.00</cdop>\n"
    "      </trkpt>\n";

// Wraps two segments' trkpt text in the head, the metadata and one trk. The user name is escaped
// for &, < and >, and both trkseg pairs are written even when a segment contributes no points.
std::string gpxFile(const std::string& segment0, const std::string& segment1) {
    return crlf(
        kGpxHead +
        "    <username>Tom &amp; Jerry &lt;crew&gt;</username>\n"
        "    <device>GT-31</device>\n"
        "    <firmware>1.4B</firmware>\n"
        "    <serialno>0042</serialno>\n"
        "  </metadata>\n"
        "\n"
        "  <trk>\n"
        "    <name>exported tracks</name>\n"
        "    <trkseg>\n" +
        segment0 +
        "    </trkseg>\n"
        "    <trkseg>\n" +
        segment1 +
        "    </trkseg>\n"
        "  </trk>\n"
        "</gpx>\n");
}

TEST_F(TrackExport, GpxWritesTheRowsEachFileAndTheDocumentHave) {
    EXPECT_EQ(exported(kGpx), gpxFile(kGpxPoint0 + kGpxPoint1, kGpxPoint2));
    EXPECT_TRUE(written);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.questions.empty());  // no time limits, no question
}

// Without per-file flags and with empty document flags, only lat, lon, ele and time remain.
TEST_F(TrackExport, GpxWithoutFileFlagsLeavesOutTheFileRows) {
    TrackExportInput input = trackExportInput(session);
    input.segmentFileFlags.assign(2, std::nullopt);
    input.flags = {};
    input.selectedSegments = {1};
    path = dir.path("download.gpx");
    ui.fileToSave = ChosenFile{path, kGpx};
    ASSERT_TRUE(SaveTrackpoints(input, ui));
    const std::string bare =
        "      <trkpt lat=\"-33.500000000\" lon=\"-70.250000000\">\n"
        "        <ele>-3.40</ele>\n"
        "        <time>2023-11-15T00:00:05.000Z</time>\n"
        "      </trkpt>\n";
    const std::string text = readFile(path);
    // 15 is the length of "    </trkseg>\r\n", so the cut removes the first, empty trkseg pair and
    // keeps everything after it.
    const std::string expected = gpxFile("", bare);
    // Only segment 1 is selected: one trkseg.
    const std::string withoutFirst = expected.substr(0, expected.find("    <trkseg>\r\n")) +
                                     expected.substr(expected.find("    </trkseg>\r\n") + 15);
    EXPECT_EQ(text, withoutFirst);
}

TEST_F(TrackExport, NmeaSentencesFollowTheFileMasksAndTheFirstPointRules) {
    const std::string expected = crlf(
        // First point of segment 0: quality 0, mode 1, status V whatever its score.
        "$GPGGA,221320.250,5230.000000,N,515.000000,E,0,03,0.9,1.5,M,,,,*02\n"
        "$GPGSA,A,1,05,12,30,,,,,,,,,,1.5,0.9,1.2*3B\n"
        "$GPGSV,2,1,05,05,45,090,40,12,30,180,35,30,60,270,38,02,10,045,20*72\n"
        "$GPGSV,2,2,05,07,05,315,00*49\n"
        "$GPRMC,221320.250,V,5230.000000,N,515.000000,E,19.44,90.50,141123,,*16\n"
        // Score 20: quality 2, mode 0, and V because the file has a fix status.
        "$GPGGA,221321.250,5230.006000,N,515.012000,E,2,04,1.0,2.0,M,,,,*0D\n"
        "$GPGSA,A,0,,,,,,,,,,,,,1.6,1.0,1.3*35\n"
        "$GPGSV,1,1,00*79\n"
        "$GPRMC,221321.250,V,5230.006000,N,515.012000,E,9.99,91.00,141123,,*27\n"
        // The second file had only RMC data; south and west are written positive.
        "$GPRMC,000005.000,V,3330.000000,S,7015.000000,W,10.00,359.99,151123,,*15\n");
    // Positions are written as degrees and minutes: 52.5 becomes 5230.000000 and 5.25 becomes
    // 515.000000, with no zero padding of the degrees. 36 km/h is 19.44 knots in RMC.
    EXPECT_EQ(exported(kNmea), expected);
}

TEST_F(TrackExport, NmeaValidFixAfterTheFirstIsActive) {
    // Point 0 also has score 43. Here it makes the second point, which is not first in its
    // segment, active: GGA quality 1, RMC A and GSA mode 3.
    session.points[1].fixScore = 43;
    const std::string text = exported(kNmea);
    EXPECT_NE(text.find("$GPRMC,221321.250,A,"), std::string::npos) << text;
    EXPECT_NE(text.find("$GPGGA,221321.250,5230.006000,N,515.012000,E,1,04,"), std::string::npos) << text;
    EXPECT_NE(text.find("$GPGSA,A,3,"), std::string::npos) << text;
}

TEST_F(TrackExport, GsvGroupsFourSatellitesASentence) {
    // Nine satellites in view need three GSV sentences of 4, 4 and 1. The slots after the
    // fixture's five read 00,000,00 for elevation, azimuth and SNR.
    session.points[0].satsInView = 9;
    SatelliteSlots& slots = session.satellites.at(session.points[0].satelliteRef);
    for (int i = 0; i < 9; ++i) slots.viewPrn[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i + 1);
    const std::string text = exported(kNmea);
    EXPECT_NE(text.find("$GPGSV,3,1,09,01,45,090,40,02,30,180,35,03,60,270,38,04,10,045,20*"), std::string::npos);
    EXPECT_NE(text.find("$GPGSV,3,2,09,05,05,315,00,06,00,000,00,07,00,000,00,08,00,000,00*"), std::string::npos);
    EXPECT_NE(text.find("$GPGSV,3,3,09,09,00,000,00*"), std::string::npos);
}

// The Speed column is the analysed speed (35.5 km/h), not the 36 km/h device speed, padded to
// width 6 as in " 5.100". A segment's first point is an N line and later points are T lines.
TEST_F(TrackExport, CsvAndDatCarryTheAnalysedSpeedAndTheSpeedError) {
    EXPECT_EQ(exported(kCsv),
              crlf("Datum:,WGS-84\n"
                   "\"Type\",\"Name|Color|Visibility\",\"Lat\",\"Long\",\"Day\",\"Month\",\"Year\",\"Hour\",\"Min\","
                   "\"Sec\",\"Altitude(Meters)\",\"Depth(Meters)\",\"Speed(km/h)\",\"SDoP(km/h)\"\n"
                   "N,,52.50000000,5.25000000,14,11,2023,22,13,20.250,1.50,0.0,35.500,0.720\n"
                   "T,,52.50010000,5.25020000,14,11,2023,22,13,21.250,2.00,0.0,37.000,0.500\n"
                   "N,,-33.50000000,-70.25000000,15,11,2023,00,00,05.000,-3.40,0.0, 5.100,0.000\n"));
    EXPECT_EQ(exported(kDat), crlf("35.500 0.720\n37.000 0.500\n 5.100 0.000\n"));

    // With hasSpeedAccuracy off, the SDoP column and its header disappear from CSV, and the second
    // value disappears from DAT.
    session.hasSpeedAccuracy = false;
    EXPECT_EQ(exported(kCsv),
              crlf("Datum:,WGS-84\n"
                   "\"Type\",\"Name|Color|Visibility\",\"Lat\",\"Long\",\"Day\",\"Month\",\"Year\",\"Hour\",\"Min\","
                   "\"Sec\",\"Altitude(Meters)\",\"Depth(Meters)\",\"Speed(km/h)\"\n"
                   "N,,52.50000000,5.25000000,14,11,2023,22,13,20.250,1.50,0.0,35.500\n"
                   "T,,52.50010000,5.25020000,14,11,2023,22,13,21.250,2.00,0.0,37.000\n"
                   "N,,-33.50000000,-70.25000000,15,11,2023,00,00,05.000,-3.40,0.0, 5.100\n"));
    EXPECT_EQ(exported(kDat), crlf("35.500\n37.000\n 5.100\n"));
}

// Appends the little-endian bytes of an integer field.
template <typename Integer>
void put(std::string& bytes, Integer value) {
    // Casting to the unsigned type first makes the right shift of a negative field well defined,
    // so -340 is written as its two's complement bytes, lowest first.
    auto bits = static_cast<std::make_unsigned_t<Integer>>(value);
    for (std::size_t k = 0; k < sizeof(Integer); ++k, bits = static_cast<decltype(bits)>(bits >> 8))
        bytes += static_cast<char>(bits & 0xFF);
}

// The field order of one record. sbpBytes writes the fields without padding,
// 1+1+2+4+4+4+4+4+2+2+2+1+1 = 32 bytes, which is the record size the cut check relies on.
struct SbpRecord {
    std::uint8_t hdop, sats;
    std::uint16_t millisecond;
    std::uint32_t dateTime, satelliteMask;
    std::int32_t latitude, longitude, altitude;
    std::uint16_t speed, course;
    std::int16_t climb;
    std::uint8_t speedError, verticalSpeedError;
};

// Builds the bytes field by field, so the result does not depend on how the compiler lays out
// SbpRecord.
std::string sbpBytes(const SbpRecord& r) {
    std::string bytes;
    put(bytes, r.hdop);
    put(bytes, r.sats);
    put(bytes, r.millisecond);
    put(bytes, r.dateTime);
    put(bytes, r.satelliteMask);
    put(bytes, r.latitude);
    put(bytes, r.longitude);
    put(bytes, r.altitude);
    put(bytes, r.speed);
    put(bytes, r.course);
    put(bytes, r.climb);
    put(bytes, r.speedError);
    put(bytes, r.verticalSpeedError);
    return bytes;
}

// Date and time packed as the records keep them: bits 0-5 second, 6-11 minute, 12-16 hour,
// 17-21 day, 22-31 (year - 2000) x 12 + month.
constexpr std::uint32_t packed(int year, int month, int day, int hour, int minute, int second) {
    // The year offset and the month share the top field: year 2001, month 1 gives 1 × 12 + 1 = 13.
    return static_cast<std::uint32_t>(((year - 2000) * 12 + month) << 22 | day << 17 | hour << 12 | minute << 6 |
                                      second);
}

TEST_F(TrackExport, SbpHeaderAndRecords) {
    // The header text: user name cut to 13 characters, serial number, interval in seconds,
    // firmware; framed as a device-text message and padded to 64 bytes.
    const std::string text = "Tom & Jerry <,0042,1,1.4B";
    // The header text starts after the first 7 bytes, the offset where the cut check below reads
    // it; the rest of the 64 bytes is 0xFF.
    std::string expected = std::string("\x22\x00\xA0\xA2\x00\x1A\xFD", 7) + text + "\x07\x4B\xB0\xB3";
    expected.resize(64, '\xFF');
    // Values rounded half away from zero: -33.5 degrees gives -335 000 000, -3.4 m -340 cm.
    expected += sbpBytes({5, 3, 20250, packed(2023, 11, 14, 22, 13, 20), 1u << 4 | 1u << 11 | 1u << 29, 525000000,
                          52500000, 150, 1000, 9050, 0, 20, 10});
    // The last two points carry no satellite list: their PRNs read 0, which sets bit 31.
    expected += sbpBytes({5, 4, 21250, packed(2023, 11, 14, 22, 13, 21), 1u << 31, 525001000, 52502000, 200, 514, 9100, 0, 14,
                          0});
    // Units as the records show them. hdop is in fifths: 0.9 × 5 = 4.5 rounds to 5 and 2.5 × 5 =
    // 12.5 rounds to 13. Speed is in cm/s, so 5.144 m/s gives 514. Course is in hundredths of a
    // degree. Speed errors are in cm/s, so 0.72 km/h gives 20 and 0.5 km/h gives 14. The mask sets
    // bit PRN-1 for each used satellite, so PRNs 5, 12 and 30 give bits 4, 11 and 29.
    expected += sbpBytes({13, 7, 5000, packed(2023, 11, 15, 0, 0, 5), 1u << 31, -335000000, -702500000, -340, 514, 35999, 0,
                          0, 0});
    EXPECT_EQ(exported(kSbp), expected);
    EXPECT_TRUE(ui.messages.empty());

    // Without the document's speed errors the last two bytes stay 0; the identity is cut field
    // by field, so the header always fits.
    session.hasSpeedAccuracy = false;
    session.hasVerticalSpeedAccuracy = false;
    session.identity.userName = std::string(40, 'u');
    session.identity.serialNo[0] = std::string(40, 's');
    session.identity.firmware[0] = std::string(40, 'f');
    // 2000000 ms is 2000 s, which has more than three digits, so the header writes 999.
    session.sampleIntervalMs[0] = 2000000;
    const std::string cut = exported(kSbp);
    ASSERT_EQ(cut.size(), 64u + 3 * 32u);
    // 13 u, a comma, 8 s, ",999," and 14 f make 41 characters, starting right after the 7 leading
    // bytes.
    EXPECT_EQ(cut.substr(7, 41), std::string(13, 'u') + "," + std::string(8, 's') + ",999," + std::string(14, 'f'));
    // Bytes 30 and 31 of the first record are its two speed errors.
    EXPECT_EQ(cut.substr(64 + 30, 2), std::string(2, '\0'));
}

// A second fixture for every format: one file north-west of Greenwich with fix data and HDOP but
// no device speeds, satellite lists, fix status or speed errors; one segment; a negative altitude
// of exactly -1.25 m (a half unit in the dump's decimetres).
Session westSession() {
    FileDataFlags flags;
    flags.ggaMask = 0x61;
    flags.hasHdop = true;
    TrackPoint p0{};
    p0.timeMs = kTestStart;  // 2023-11-14 22:13:20.000
    p0.latitude = 10.25;
    p0.longitude = -61.5;
    p0.altitude = -1.25;
    p0.groundSpeed = 20.0;
    p0.course = 45.0;
    p0.hdop = 1.2;
    p0.satsUsed = 6;
    p0.fixScore = 41;
    p0.speed = 19.5;
    TrackPoint p1 = p0;
    p1.timeMs = kTestStart + 1500;
    p1.latitude = 10.2501;
    p1.longitude = -61.4999;
    p1.altitude = 2.5;
    p1.groundSpeed = 18.0;  // below 10 knots: not in the dump
    p1.course = 46.5;
    p1.hdop = 1.4;
    p1.satsUsed = 7;
    p1.speed = 19.25;
    Session west = SessionBuilder().file(1000, flags).preparedSegment({p0, p1}).take();
    west.identity.userName = "W";
    // The empty device name, firmware and serial number give the SBP header text "W,,1," and empty
    // GPX metadata elements.
    west.identity.deviceName = west.identity.firmware[0] = west.identity.serialNo[0] = "";
    return west;
}

TEST_F(TrackExport, EveryFormatOfAOneSegmentWesternSessionWithoutDeviceSpeeds) {
    session = westSession();
    // The 1 in "W,,1," is the 1000 ms interval, and the rest of the 64 bytes is 0xFF as in the
    // main header.
    std::string sbp = std::string("\x0E\x00\xA0\xA2\x00\x06\xFDW,,1,\x02\x09\xB0\xB3", 16);
    sbp.resize(64, '\xFF');
    // No satellite list: the six and seven PRNs read 0, which sets bit 31.
    sbp += sbpBytes({6, 6, 20000, packed(2023, 11, 14, 22, 13, 20), 1u << 31, 102500000, -615000000, -125, 556, 4500,
                     0, 0, 0});
    // 20 km/h is 5.556 m/s, written 556 cm/s, and 18 km/h gives 500. -1.25 m becomes -125 cm. HDOP
    // 1.2 and 1.4 in fifths give 6 and 7, and a course of 45.0 gives 4500.
    sbp += sbpBytes({7, 7, 21500, packed(2023, 11, 14, 22, 13, 21), 1u << 31, 102501000, -614999000, 250, 500, 4650,
                     0, 0, 0});
    // Only p0 reaches the XML case, since p1 is under 10 knots. The time 80000000 is ms of the day
    // (80000 s = 22 h 13 min 20 s) and the speed 5556 is in mm/s. cog and hdop are scaled by
    // 100000 and 100. The altitude of -12.5 dm rounds away from zero to -13.
    const struct {
        int entry;
        std::string expected;
    } cases[] = {
        {kGpx, crlf(kGpxHead +
                    "    <username>W</username>\n"
                    "    <device></device>\n"
                    "    <firmware></firmware>\n"
                    "    <serialno></serialno>\n"
                    "  </metadata>\n"
                    "\n"
                    "  <trk>\n"
                    "    <name>exported tracks</name>\n"
                    "    <trkseg>\n"
                    "      <trkpt lat=\"10.250000000\" lon=\"-61.500000000\">\n"
                    "        <ele>-1.25</ele>\n"
                    "        <time>2023-11-14T22:13:20.000Z</time>\n"
                    "        <hdop>1.20</hdop>\n"
                    "      </trkpt>\n"
                    "      <trkpt lat=\"10.250100000\" lon=\"-61.499900000\">\n"
                    "        <ele>2.50</ele>\n"
                    "        <time>2023-11-14T22:13:21.500Z</time>\n"
                    "        <hdop>1.40</hdop>\n"
                    "      </trkpt>\n"
                    "    </trkseg>\n"
                    "  </trk>\n"
                    "</gpx>\n")},
        // GGA and RMC only; no speed or course in RMC; status A after the first point, as the
        // file has no fix status.
        {kNmea, crlf("$GPGGA,221320.000,1015.000000,N,6130.000000,W,0,06,1.2,-1.2,M,,,,*06\n"
                     "$GPRMC,221320.000,V,1015.000000,N,6130.000000,W,,,141123,,*33\n"
                     "$GPGGA,221321.500,1015.006000,N,6129.994000,W,1,07,1.4,2.5,M,,,,*27\n"
                     "$GPRMC,221321.500,A,1015.006000,N,6129.994000,W,,,141123,,*2A\n")},
        {kCsv, crlf("Datum:,WGS-84\n"
                    "\"Type\",\"Name|Color|Visibility\",\"Lat\",\"Long\",\"Day\",\"Month\",\"Year\",\"Hour\","
                    "\"Min\",\"Sec\",\"Altitude(Meters)\",\"Depth(Meters)\",\"Speed(km/h)\"\n"
                    "N,,10.25000000,-61.50000000,14,11,2023,22,13,20.000,-1.25,0.0,19.500\n"
                    "T,,10.25010000,-61.49990000,14,11,2023,22,13,21.500,2.50,0.0,19.250\n")},
        {kDat, crlf("19.500\n19.250\n")},
        {kSbp, sbp},
        {kXml, crlf("<?xml version=\"1.0\" ?>\n"
                    "<pma_xml_export version=\"1.0\" creator=\"Velarun V6.197 - https://velarun.org\">\n"
                    "    <database name=\"DBxyz\">\n"
                    "        <table name=\"GPSData141123\">\n"
                    "            <column name=\"device\">west</column>\n"
                    "            <column name=\"time\">80000000</column>\n"
                    "            <column name=\"latitude\">102500000</column>\n"
                    "            <column name=\"longitude\">-615000000</column>\n"
                    "            <column name=\"speed\">5556</column>\n"
                    "            <column name=\"sdop\">0</column>\n"
                    "            <column name=\"cog\">4500000</column>\n"
                    "            <column name=\"hdop\">120</column>\n"
                    "            <column name=\"sats\">6</column>\n"
                    "            <column name=\"altitude\">-13</column>\n"
                    "        </table>\n"
                    "    </database>\n"
                    "</pma_xml_export>\n")},
    };
    // Each format overwrites the same west.out, and SCOPED_TRACE names the entry of any failing
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(exported(c.entry, "west.out"), c.expected);
        EXPECT_TRUE(written);
    }
}

// After "concatenate files?" = Yes every track belongs to file 0, yet each segment is written
// with the data of the file it was read from: the NMEA file's fix data, not the GPX file's none.
TEST_F(TrackExport, ConcatenatedSegmentsKeepTheirOwnFilesData) {
    const std::string gpx = dir.write(
        "a.gpx",
        "<?xml version=\"1.0\"?><gpx><trk><trkseg>"
        "<trkpt lat=\"1.0\" lon=\"2.0\"><time>2023-11-14T22:13:20Z</time><speed>5</speed></trkpt>"
        "<trkpt lat=\"1.0\" lon=\"2.0\"><time>2023-11-14T22:13:21Z</time><speed>5</speed></trkpt>"
        "</trkseg></trk></gpx>\n");
    const std::string nmea = dir.write("b.nmea",
                                       "$GPGGA,221330.000,0100.0000,N,00200.0000,E,1,05,1.0,3.0,M,,,,*0A\n"
                                       "$GPRMC,221330.000,A,0100.0000,N,00200.0000,E,10.0,90.0,141123,,*0D\n"
                                       "$GPGGA,221331.000,0100.0000,N,00200.0000,E,1,05,1.0,3.0,M,,,,*0B\n"
                                       "$GPRMC,221331.000,A,0100.0000,N,00200.0000,E,10.0,90.0,141123,,*0C\n");
    LoadedSession loaded({gpx, nmea}, 0, 0, {false, true});
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.session.fileCount, 1);
    ASSERT_EQ(loaded.session.segments.size(), 2u);
    session = std::move(loaded.session);
    const std::string text = exported(kNmea);
    // Everything before the first GGA comes from the GPX segment, which therefore starts with its
    // RMC line. In the NMEA segment's GGA, 1.0 degree is written as 100.000000.
    const std::size_t nmeaStart = text.find("$GPGGA");
    ASSERT_NE(nmeaStart, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, nmeaStart).find("$GPRMC,221320.000,"), 0u) << text;  // the GPX points: RMC only
    EXPECT_EQ(text.substr(nmeaStart, 30), "$GPGGA,221330.000,100.000000,N");
}

TEST_F(TrackExport, XmlDumpHoldsThePointsAtTenKnotsOrMore) {
    // The point at 18.51 km/h is left out, the one at exactly 18.52 km/h is written; the table
    // name is the date of the first point written; -3.4 m becomes -34 dm (half away from zero); the
    // device name is escaped as the XML printer escapes any text.
    const std::string expected = crlf(
        "<?xml version=\"1.0\" ?>\n"
        "<pma_xml_export version=\"1.0\" creator=\"Velarun V6.197 - https://velarun.org\">\n"
        "    <database name=\"DBxyz\">\n"
        "        <table name=\"GPSData141123\">\n"
        "            <column name=\"device\">ride &amp; co&apos;s &quot;best&quot;</column>\n"
        "            <column name=\"time\">80000250</column>\n"
        "            <column name=\"latitude\">525000000</column>\n"
        "            <column name=\"longitude\">52500000</column>\n"
        "            <column name=\"speed\">10000</column>\n"
        "            <column name=\"sdop\">200</column>\n"
        "            <column name=\"cog\">9050000</column>\n"
        "            <column name=\"hdop\">90</column>\n"
        "            <column name=\"sats\">3</column>\n"
        "            <column name=\"altitude\">15</column>\n"
        "        </table>\n"
        "        <table name=\"GPSData141123\">\n"
        "            <column name=\"device\">ride &amp; co&apos;s &quot;best&quot;</column>\n"
        "            <column name=\"time\">5000</column>\n"
        "            <column name=\"latitude\">-335000000</column>\n"
        "            <column name=\"longitude\">-702500000</column>\n"
        "            <column name=\"speed\">5144</column>\n"
        "            <column name=\"sdop\">0</column>\n"
        "            <column name=\"cog\">35999000</column>\n"
        "            <column name=\"hdop\">250</column>\n"
        "            <column name=\"sats\">7</column>\n"
        "            <column name=\"altitude\">-34</column>\n"
        "        </table>\n"
        "    </database>\n"
        "</pma_xml_export>\n");
    // The device column is the export file's name without its extension, as "west.out" gives
    // "west" above. Times are ms of the day, so 00:00:05 gives 5000. Speeds are in mm/s (10 m/s =
    // 10000), sdop 0.2 m/s is 200, and 1.5 m is 15 dm.
    EXPECT_EQ(exported(kXml, "ride & co's \"best\".xml"), expected);
}

TEST_F(TrackExport, XmlDumpOfSlowPointsHasAnEmptyDatabase) {
    // 18.5 km/h is under 18.52, so no point gets a table and the database element closes itself.
    for (std::size_t i = 0; i < session.pointCount(); ++i) session.points[i].groundSpeed = 18.5;
    EXPECT_EQ(exported(kXml),
              crlf("<?xml version=\"1.0\" ?>\n"
                   "<pma_xml_export version=\"1.0\" creator=\"Velarun V6.197 - https://velarun.org\">\n"
                   "    <database name=\"DBxyz\" />\n"
                   "</pma_xml_export>\n"));
}

TEST_F(TrackExport, TimeRangeAnsweredYesWritesOnlyThePointsInside) {
    // The limits are in seconds. Point 1 at 1700000001.25 s lies between them, while point 0 at
    // 1700000000.25 s and segment 1, later still, lie outside.
    session.startLimit = 1700000001;  // only the second point lies inside
    session.stopLimit = 1700000002;
    // answers is set again before each export, one answer for the one question each export asks.
    ui.answers = {true};
    const std::string gpx = exported(kGpx);
    EXPECT_EQ(ui.questions, std::vector<std::string>{"save selected timerange only"});
    // Segment 1 lies wholly outside and still gets its trkseg pair.
    EXPECT_EQ(gpx, gpxFile(kGpxPoint1, ""));

    ui.answers = {true};
    const std::string csv = exported(kCsv);
    // The segment's first stored point was cut off: its first line is a "T".
    EXPECT_NE(csv.find("\r\nT,,52.50010000,5.25020000,"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("\r\nN,,"), std::string::npos) << csv;

    ui.answers = {true};
    const std::string nmea = exported(kNmea);
    // Now the first written point of its segment.
    EXPECT_EQ(nmea.substr(0, 52), "$GPGGA,221321.250,5230.006000,N,515.012000,E,0,04,1.");

    // Answering no writes every point, the same as having no limits.
    ui.answers = {false};
    EXPECT_EQ(exported(kGpx), gpxFile(kGpxPoint0 + kGpxPoint1, kGpxPoint2));
}

TEST_F(TrackExport, TimeRangeIsNotOfferedAfterADownloadOrWithOneLimit) {
    session.startLimit = 1700000001;
    session.stopLimit = 1700000002;
    TrackExportInput input = trackExportInput(session);
    // Switched off, as for a download, so the two limits bring no question.
    input.offerTimeLimits = false;
    ui.fileToSave = ChosenFile{dir.path("a.gpx"), kGpx};
    SaveTrackpoints(input, ui);
    // With stopLimit 0 only a start limit remains, and that alone is not offered either.
    session.stopLimit = 0;
    exported(kGpx);
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(TrackExport, TypeListAndChoices) {
    exported(kGpx);
    ASSERT_EQ(ui.offeredTypes.size(), 7u);
    EXPECT_EQ(ui.offeredTypes[0].description, "Orvo-files (sbp)");
    EXPECT_EQ(ui.offeredTypes[0].patterns, "*.sbp");
    EXPECT_EQ(ui.offeredTypes[2].description, "NMEA-files (txt)");
    EXPECT_EQ(ui.offeredTypes[6].description, "All Files");
    // No file name is suggested by default.
    EXPECT_EQ(ui.offeredName, "");

    // The chosen entry decides the format, not the typed extension; "All Files" writes nothing.
    EXPECT_EQ(exported(kDat, "speeds.gpx"), crlf("35.500 0.720\n37.000 0.500\n 5.100 0.000\n"));
    exported(kAllFiles, "nothing.txt");
    EXPECT_FALSE(written);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(ui.messages.empty());

    // After a Garmin download GPX comes first and the receiver's unit number is the name.
    TrackExportInput input = trackExportInput(session);
    input.gpxFirst = true;
    input.unitNumber = 3456;
    // With gpxFirst the entries shift: 0 is GPX, 1 is SBP, and 2 is still NMEA, as the written
    // files show.
    ui.fileToSave = ChosenFile{dir.path("first.txt"), 0};
    ASSERT_TRUE(SaveTrackpoints(input, ui));
    EXPECT_EQ(ui.offeredTypes[0].description, "GPX-files (gpx)");
    EXPECT_EQ(ui.offeredTypes[1].description, "Orvo-files (sbp)");
    // unitNumber becomes the suggested file name.
    EXPECT_EQ(ui.offeredName, "3456");
    EXPECT_EQ(readFile(dir.path("first.txt")).substr(0, 5), "<?xml");
    ui.fileToSave = ChosenFile{dir.path("third.gpx"), 2};
    ASSERT_TRUE(SaveTrackpoints(input, ui));
    EXPECT_EQ(readFile(dir.path("third.gpx")).substr(0, 6), "$GPGGA");
}

TEST_F(TrackExport, Failures) {
    // Cancelled: nothing at all.
    EXPECT_FALSE(SaveTrackpoints(trackExportInput(session), ui));
    EXPECT_TRUE(ui.messages.empty());

    for (const int entry : {kGpx, kXml}) {
        ui.messages.clear();
        // The directory "missing" does not exist, so the open fails with the same message for a
        // text format and for XML.
        ui.fileToSave = ChosenFile{dir.path("missing/ride.out"), entry};
        EXPECT_FALSE(SaveTrackpoints(trackExportInput(session), ui));
        EXPECT_EQ(ui.messages,
                  std::vector<std::string>{"cannot open '" + dir.path("missing/ride.out") + "' for writing!"});
    }

    // Write errors of the text formats are not reported, but the export is not taken as done.
    ui.messages.clear();
    if (std::filesystem::exists("/dev/full")) {
        ui.fileToSave = ChosenFile{"/dev/full", kGpx};
        // /dev/full accepts the open but fails every write. The export returns false without a
        // message, and the block is skipped where the device is absent.
        EXPECT_FALSE(SaveTrackpoints(trackExportInput(session), ui));
        EXPECT_TRUE(ui.messages.empty());
    }

    // Never over a file the points were read from, whatever name leads to it.
    ui.messages.clear();
    const std::string input = dir.write("ride.sbp", "the logger's only copy");
    session.filePaths = {input};
    // "./ride.sbp" is another spelling of the input's path. It is still refused, and the input's
    // bytes stay as they were.
    ui.fileToSave = ChosenFile{dir.path("./ride.sbp"), kSbp};
    EXPECT_FALSE(SaveTrackpoints(trackExportInput(session), ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"cannot write '" + dir.path("./ride.sbp") +
                                                    "': it is one of the files being read!"});
    EXPECT_EQ(readFile(input), "the logger's only copy");

    ui.messages.clear();
    // An empty selection and an empty session each give the parameter error once.
    session.selectedSegments.clear();
    EXPECT_FALSE(SaveTrackpoints(trackExportInput(session), ui));
    Session empty;
    EXPECT_FALSE(SaveTrackpoints(trackExportInput(empty), ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>(2, "parameter error (no trackpoints, etc. given)"));
}

TEST_F(TrackExport, WritersFollowTheSelectionOrderAndLeaveTheSessionAlone) {
    session.selectedSegments = {1, 0};
    // {1, 0} writes segment 1 first, as the order of the DAT lines shows.
    EXPECT_EQ(exported(kDat), crlf(" 5.100 0.000\n35.500 0.720\n37.000 0.500\n"));
    // A selection entry that names no segment is passed over.
    session.selectedSegments = {7, 0};
    // Index 7 names no segment and is skipped, leaving only segment 0's two lines.
    EXPECT_EQ(exported(kDat), crlf("35.500 0.720\n37.000 0.500\n"));
    const Session fresh = exportSession();
    // A byte comparison of every point with a fresh exportSession, showing that the exports in
    // this test left the points untouched.
    for (std::size_t i = 0; i < session.pointCount(); ++i)
        EXPECT_EQ(std::memcmp(&session.points[i], &fresh.points[i], sizeof(TrackPoint)), 0);
}

}  // namespace
