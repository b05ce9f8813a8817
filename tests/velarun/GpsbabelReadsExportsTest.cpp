// gpsbabel reads the tracks we write with the same points.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/LoadHelpers.h"
#include "support/RoundTrip.h"
#include "support/RunProgram.h"
#include "velarun/model/UtcTime.h"
#include "velarun/platform/ProgramFolders.h"

using namespace velarun;
using namespace velarun::testing;

namespace {

struct BabelPoint {
    double latitude = 0.0;
    double longitude = 0.0;
    std::int64_t timeMs = 0;
};

// The comma-separated fields of a line; gpsbabel ends its lines with CR LF.
std::vector<std::string> fields(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> result;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) result.push_back(field);
    return result;
}

// The track points as gpsbabel reads them, through its universal CSV output; nothing when
// gpsbabel is not there or fails.
std::optional<std::vector<BabelPoint>> readWithGpsbabel(const std::string& format, const std::string& path) {
    const char* systemPath = std::getenv("PATH");
    const ProgramResult result =
        runExecutable("gpsbabel", {"-t", "-i", format, "-f", path, "-o", "unicsv", "-F", "-"},
                      {"TZ=UTC", "LC_ALL=C", std::string("PATH=") + (systemPath ? systemPath : "")});
    if (result.exitCode != 0) return std::nullopt;
    std::stringstream out(result.out);
    std::string line;
    std::getline(out, line);
    const std::vector<std::string> header = fields(line);
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t lat = column("Latitude"), lon = column("Longitude"), date = column("Date"), time = column("Time");
    std::vector<BabelPoint> points;
    while (std::getline(out, line)) {
        const std::vector<std::string> f = fields(line);
        if (f.size() <= std::max({lat, lon, date, time})) return std::nullopt;
        BabelPoint p;
        p.latitude = std::stod(f[lat]);
        p.longitude = std::stod(f[lon]);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0;
        double s = 0.0;
        std::sscanf(f[date].c_str(), "%d/%d/%d", &y, &mo, &d);
        std::sscanf(f[time].c_str(), "%d:%d:%lf", &h, &mi, &s);
        p.timeMs = utcSeconds(y, mo, d, h, mi, 0) * 1000 + std::llround(s * 1000);
        points.push_back(p);
    }
    return points;
}

struct Case {
    const char* name;
    int entry;
    const char* extension;
    const char* gpsbabelFormat;
    double degrees;  // how far gpsbabel's six decimals may lie from our point
};

class GpsbabelReadsExports : public ::testing::TestWithParam<Case> {};

TEST_P(GpsbabelReadsExports, SamePoints) {
    const Case& c = GetParam();
    if (!findProgram("gpsbabel", "")) GTEST_SKIP() << "gpsbabel is not installed";
    TempDir dir;
    const std::string input = generateSession(roundTripScenario(-33.9, -18.4), dir, "ride.nmea").path;
    const LoadedSession session({input});
    ASSERT_TRUE(session.ok);
    const std::string path = dir.path(std::string("exported") + c.extension);
    ASSERT_TRUE(exportSession(session.session, c.entry, path));
    const auto read = readWithGpsbabel(c.gpsbabelFormat, path);
    ASSERT_TRUE(read);

    // gpsbabel passes over NMEA fixes marked void: the first point of every segment.
    std::vector<TrackPoint> expected(session.session.points.all().begin(), session.session.points.all().end());
    if (c.entry == kNmeaEntry) expected.erase(expected.begin());
    ASSERT_EQ(read->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "point " << i);
        EXPECT_NEAR((*read)[i].latitude, expected[i].latitude, c.degrees);
        EXPECT_NEAR((*read)[i].longitude, expected[i].longitude, c.degrees);
        EXPECT_EQ((*read)[i].timeMs, expected[i].timeMs);
    }
}

const Case kCases[] = {
    // gpsbabel prints six decimals; SBP stores 10^-7 degrees, rounded half away from zero.
    {"gpx", kGpxEntry, ".gpx", "gpx", 0.51e-6},
    {"nmea", kNmeaEntry, ".txt", "nmea", 0.51e-6},
    {"sbp", kSbpEntry, ".sbp", "sbp", 0.51e-6 + 0.51e-7},
};

INSTANTIATE_TEST_SUITE_P(Formats, GpsbabelReadsExports, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
