// Sessions exported and read back by our own readers keep their points within the precision
// of each format.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "sessiongen/SbpWriter.h"
#include "support/ExportSession.h"
#include "support/LoadHelpers.h"
#include "support/RoundTrip.h"
#include "velarun/model/UtcTime.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

struct Precision {
    double degrees;
    double metres;
    double kmh;
    double course;
    double hdop;
    double speedError;  // km/h; NMEA does not carry it
};

struct Format {
    const char* name;
    int entry;
    const char* extension;
    Precision precision;
};

// Half a unit of the last written digit where the value is printed or rounded to an integer
// (half away from zero on both sides of zero).
const Format kGpx{"gpx", kGpxEntry, ".gpx", {0.51e-9, 0.0051, 0.0005 * 3.6 * 1.01, 0.00051, 0.0051, 0.0051}};
const Format kNmea{"nmea", kNmeaEntry, ".txt", {0.51e-6 / 60, 0.051, 0.005 * 1.852 * 1.01, 0.0051, 0.051, 0.0}};
const Format kSbp{"sbp", kSbpEntry, ".sbp", {0.51e-7, 0.0051, 0.036 * 1.51, 0.0151, 0.101, 0.036 * 0.51}};
const Format kXml{"xml", kXmlEntry, ".xml", {0.51e-7, 0.051, 0.0036 * 1.51, 1.51e-5, 0.0151, 0.0036 * 0.51}};

struct Source {
    const char* name;
    bool gpx;  // else NMEA with every sentence
    double latitude;
    double longitude;
};

const Source kNorthEast{"nmea_north_east", false, 52.0, 5.0};
const Source kSouthWest{"nmea_south_west", false, -33.9, -18.4};
// With speed errors. Not exported as NMEA: that keeps only what the file's sentences held, and a
// GPX file had none of the fix-data sentence's altitude or satellite count.
const Source kGpxSouthWest{"gpx_south_west", true, -33.9, -18.4};

struct Case {
    Source source;
    Format format;
};

const Case kCases[] = {
    {kNorthEast, kGpx},  {kNorthEast, kNmea}, {kNorthEast, kSbp},    {kNorthEast, kXml},
    {kSouthWest, kGpx},  {kSouthWest, kNmea}, {kSouthWest, kSbp},    {kSouthWest, kXml},
    {kGpxSouthWest, kGpx}, {kGpxSouthWest, kSbp}, {kGpxSouthWest, kXml},
};

class ExportRoundTrip : public ::testing::TestWithParam<Case> {};

std::vector<TrackPoint> pointsOf(const Session& session) {
    const auto all = session.points.all();
    return {all.begin(), all.end()};
}

// The dump keeps only points at 10 knots or more and the time of day, dated 2018-04-05 in the
// computer's time zone.
std::vector<TrackPoint> asDumped(std::vector<TrackPoint> points) {
    std::erase_if(points, [](const TrackPoint& p) { return !(p.groundSpeed >= 18.52); });
    const std::int64_t day = localSeconds(2018, 4, 5, 0, 0, 0) * 1000;
    for (TrackPoint& p : points) p.timeMs = day + p.timeMs % 86400000;
    return points;
}

TEST_P(ExportRoundTrip, PointsComeBackWithinThePrecisionOfTheFormat) {
    const auto& [source, format] = GetParam();
    TempDir dir;
    const sessiongen::Scenario scenario = roundTripScenario(source.latitude, source.longitude);
    const std::string input = source.gpx ? generatedGpx(scenario, dir, "ride.gpx")
                                         : generateSession(scenario, dir, "ride.nmea").path;
    ASSERT_FALSE(input.empty());
    const LoadedSession original({input});
    ASSERT_TRUE(original.ok);
    ASSERT_GT(original.session.pointCount(), 300u);

    const std::string path = dir.path(std::string("exported") + format.extension);
    ASSERT_TRUE(exportSession(original.session, format.entry, path));
    const LoadedSession back({path});
    ASSERT_TRUE(back.ok) << (back.ui.messages.empty() ? "" : back.ui.messages.front());

    const bool dump = format.entry == kXmlEntry;
    const std::vector<TrackPoint> expected = dump ? asDumped(pointsOf(original.session)) : pointsOf(original.session);
    const std::vector<TrackPoint> read = pointsOf(back.session);
    ASSERT_EQ(read.size(), expected.size());
    ASSERT_GT(read.size(), 100u);
    const Precision& e = format.precision;
    const bool nmea = format.entry == kNmeaEntry;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const TrackPoint& a = expected[i];
        const TrackPoint& b = read[i];
        SCOPED_TRACE(::testing::Message() << "point " << i);
        EXPECT_EQ(b.timeMs, a.timeMs);
        EXPECT_NEAR(b.latitude, a.latitude, e.degrees);
        EXPECT_NEAR(b.longitude, a.longitude, e.degrees);
        EXPECT_NEAR(b.altitude, a.altitude, e.metres);
        EXPECT_NEAR(b.groundSpeed, a.groundSpeed, e.kmh);
        EXPECT_NEAR(b.course, a.course, e.course);
        EXPECT_NEAR(b.hdop, a.hdop, e.hdop);
        EXPECT_EQ(b.satsUsed, a.satsUsed);
        // SBP and the dump have no fix score; NMEA marks its first point void.
        if (!dump && format.entry != kSbpEntry && !(nmea && i == 0)) {
            EXPECT_EQ(b.fixScore, a.fixScore);
        }
        if (!nmea) {
            EXPECT_NEAR(b.speedAccuracy, a.speedAccuracy, e.speedError);
        }
    }
    if (nmea) {
        // The satellites of every point, used and in view.
        for (std::size_t i = 0; i < read.size(); ++i) {
            ASSERT_EQ(read[i].satsInView, expected[i].satsInView);
            if (expected[i].satelliteRef == 0) continue;
            ASSERT_NE(read[i].satelliteRef, 0u);
            EXPECT_EQ(back.session.satellites.at(read[i].satelliteRef),
                      original.session.satellites.at(expected[i].satelliteRef));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportRoundTrip, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.source.name) + "_to_" + info.param.format.name;
});

// A western, southern ride with negative altitudes written as SBP, read and written again keeps
// every stored integer; its XML dump read back and dumped again is the same dump.
TEST(ExportRoundTrip, SbpAndDumpWrittenBackKeepTheirIntegers) {
    TempDir dir;
    sessiongen::Scenario scenario = roundTripScenario(-33.9, -18.4);
    scenario.altitudeM = -2.5;
    sessiongen::StringSink sink;
    sessiongen::SbpWriter sbp(sink, sessiongen::Sky::fromSeed(scenario.seed), scenario.periodMs);
    std::int64_t fixes = 0;
    std::string error;
    ASSERT_TRUE(sessiongen::generateSession(scenario, sbp, fixes, error)) << error;
    const std::string original = sink.text();
    const LoadedSession loaded({dir.write("ride.sbp", original)});
    ASSERT_TRUE(loaded.ok);

    const std::string again = dir.path("again.sbp");
    ASSERT_TRUE(exportSession(loaded.session, kSbpEntry, again));
    const std::string written = readFile(again);
    // Slow fixes are not read, so each written record is found by its time among the originals.
    std::map<std::string, std::string> byTime;
    for (std::size_t at = 64; at + 32 <= original.size(); at += 32) byTime[original.substr(at + 2, 6)] = original.substr(at, 32);
    ASSERT_GT(written.size(), 64u + 300u * 32u);
    int negativeAltitudes = 0;
    for (std::size_t at = 64; at + 32 <= written.size(); at += 32) {
        const std::string record = written.substr(at, 32);
        ASSERT_EQ(record, byTime[record.substr(2, 6)]) << "record at " << at;
        negativeAltitudes += static_cast<unsigned char>(record[23]) >= 0x80;
    }
    EXPECT_GT(negativeAltitudes, 300);

    const std::string firstDump = dir.path("one/ride.xml");
    const std::string secondDump = dir.path("two/ride.xml");
    std::filesystem::create_directories(dir.path("one"));
    std::filesystem::create_directories(dir.path("two"));
    ASSERT_TRUE(exportSession(loaded.session, kXmlEntry, firstDump));
    const LoadedSession dumped({firstDump});
    ASSERT_TRUE(dumped.ok);
    ASSERT_TRUE(exportSession(dumped.session, kXmlEntry, secondDump));
    // The dump keeps no date: the table names may differ, every column must not.
    const auto columns = [](const std::string& text) {
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.find("<table name=") == std::string::npos) kept += line + "\n";
        return kept;
    };
    const std::string first = readFile(firstDump);
    EXPECT_GT(first.size(), 100000u);
    EXPECT_EQ(columns(readFile(secondDump)), columns(first));
}

}  // namespace
