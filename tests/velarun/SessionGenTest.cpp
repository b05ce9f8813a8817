// The synthetic session generator: its NMEA text, its geometry and the truth it prints. Other
// tests rely on both, so the NMEA is read back here with a few independent lines of parsing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sessiongen/Categories.h"
#include "sessiongen/CivilTime.h"
#include "sessiongen/Geodesy.h"
#include "sessiongen/NmeaWriter.h"
#include "sessiongen/ScenarioParser.h"
#include "sessiongen/SessionGenerator.h"
#include "sessiongen/Sky.h"
#include "sessiongen/TextSink.h"
#include "sessiongen/Truth.h"

namespace sg = velarun::sessiongen;

namespace {

// Used by the jibe cases to compute a half circle of radius r as pi r metres.
constexpr double kPi = 3.14159265358979323846;

// --- reading the output back -----------------------------------------------------------

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A trailing CR LF yields no empty last line, because the loop stops when start reaches the
    // end; empty text gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));  // a line without CR LF: the test sees it
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool checksumMatches(const std::string& line) {
    const std::size_t star = line.find('*');
    // star + 3 == size demands exactly two characters after '*'; empty is tested before line[0] is
    // read.
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 != line.size()) return false;
    unsigned checksum = 0;
    // XOR of every byte between '$' and '*', printed as two upper-case hex digits; a lower-case
    // checksum in the text would not match.
    for (std::size_t i = 1; i < star; ++i) checksum ^= static_cast<unsigned char>(line[i]);
    // Two digits plus the terminating NUL.
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", checksum);
    return line.compare(star + 1, 2, expected) == 0;
}

// The comma-separated fields of a sentence, its name first, without the checksum.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    // Drops the leading '$' and everything from '*'; with no '*', npos - 1 is clamped by substr
    // and the whole rest is kept.
    const std::string body = line.substr(1, line.find('*') - 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = body.find(',', start);
        // An empty field between two commas stays an empty string, so indices match the sentence's
        // field positions; at the last field comma is npos and substr takes the rest.
        fields.push_back(body.substr(start, comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// ddmm.mmmm to degrees: 5206.0 gives floor(52.06) = 52 degrees plus 6 / 60 minutes, 52.1; south
// and west are negated.
double degreesOf(const std::string& ddmm, const std::string& hemisphere) {
    const double value = std::strtod(ddmm.c_str(), nullptr);
    const double degrees = std::floor(value / 100.0);
    const double result = degrees + (value - degrees * 100.0) / 60.0;
    return hemisphere == "S" || hemisphere == "W" ? -result : result;
}

// Time and date stay as text so tests compare them exactly as written.
struct ReadFix {
    std::string time;
    std::string date;
    bool valid = false;
    double latitude = 0.0;
    double longitude = 0.0;
    double knots = 0.0;
    double course = 0.0;
};

std::vector<ReadFix> readRmc(const std::string& text) {
    std::vector<ReadFix> fixes;
    for (const std::string& line : linesOf(text)) {
        // rfind with position 0 is a prefix test; RMC fields are 1 time, 2 status, 3 to 6 latitude
        // and longitude with hemispheres, 7 knots, 8 course, 9 date.
        if (line.rfind("$GPRMC,", 0) != 0) continue;
        const auto f = fieldsOf(line);
        fixes.push_back({f[1], f[9], f[2] == "A", degreesOf(f[3], f[4]), degreesOf(f[5], f[6]),
                         std::strtod(f[7].c_str(), nullptr), std::strtod(f[8].c_str(), nullptr)});
    }
    return fixes;
}

double metresBetween(double lat1, double lon1, double lat2, double lon2) {
    // Straight-line distance between the two places' earth-centred points at height 0.
    return sg::distance(sg::geodeticToEcef({lat1, lon1, 0.0}), sg::geodeticToEcef({lat2, lon2, 0.0}));
}

// --- making sessions ---------------------------------------------------------------------

sg::Scenario fiveHertz(std::vector<sg::Leg> legs) {
    sg::Scenario scenario;
    // 200 ms is 5 Hz; every other field keeps the Scenario default.
    scenario.periodMs = 200.0;
    scenario.legs = std::move(legs);
    return scenario;
}

std::string nmeaOf(const sg::Scenario& scenario) {
    sg::StringSink sink;
    // The Sky comes from the scenario's seed, so the same scenario gives the same text, as a later
    // test relies on.
    sg::NmeaWriter writer(sink, scenario.sentences, sg::Sky::fromSeed(scenario.seed));
    std::int64_t count = 0;
    std::string error;
    EXPECT_TRUE(sg::generateSession(scenario, writer, count, error)) << error;
    return sink.text();
}

std::vector<sg::Fix> fixesOf(const sg::Scenario& scenario) {
    sg::FixCollector collector;
    std::int64_t count = 0;
    std::string error;
    EXPECT_TRUE(sg::generateSession(scenario, collector, count, error)) << error;
    // The count generateSession reports must equal the fixes the collector received.
    EXPECT_EQ(count, static_cast<std::int64_t>(collector.fixes.size()));
    return collector.fixes;
}

std::vector<sg::TruthRow> truthOf(const sg::Scenario& scenario, const sg::TruthSettings& settings = {}) {
    std::vector<sg::TruthRow> rows;
    std::string error;
    EXPECT_TRUE(sg::computeTruth(scenario, settings, rows, error)) << error;
    // One row per category, 16 in all; row() indexes category - 1 with at(), so a bad category
    // throws.
    EXPECT_EQ(rows.size(), 16u);
    return rows;
}

const sg::TruthRow& row(const std::vector<sg::TruthRow>& rows, int category) {
    return rows.at(static_cast<std::size_t>(category - 1));
}

double kmh(double metresPerSecond) { return metresPerSecond * 3.6; }

}  // namespace

// --- NMEA text ---------------------------------------------------------------------------

struct SentenceCase {
    const char* sentences;
    int satsInView;
    int satsUsed;
};

class NmeaSentences : public testing::TestWithParam<SentenceCase> {};

TEST_P(NmeaSentences, EveryLineHasAValidChecksumAndEachEpochTheChosenSentences) {
    const SentenceCase c = GetParam();
    sg::Scenario scenario = fiveHertz({sg::runLeg(12.0, 45.0, 3.0), sg::turnLeg(15.0, -90.0, 8.0)});
    ASSERT_TRUE(sg::parseSentenceList(c.sentences, scenario.sentences));
    scenario.quality.satsInView = c.satsInView;
    scenario.quality.satsUsed = c.satsUsed;
    const std::size_t fixes = fixesOf(scenario).size();
    const std::vector<std::string> lines = linesOf(nmeaOf(scenario));

    // Four satellites per GSV message, rounded up: 9 or 12 in view give 3 messages; none in view
    // still gives one message.
    const int gsvPerEpoch = c.satsInView == 0 ? 1 : (c.satsInView + 3) / 4;
    // RMC is always written once per epoch; the others only when chosen.
    const std::size_t perEpoch = 1 + (scenario.sentences.gga ? 1 : 0) + (scenario.sentences.gsa ? 1 : 0) +
                                 (scenario.sentences.gsv ? gsvPerEpoch : 0);
    // Every fix, valid or void, produces a full epoch of lines.
    ASSERT_EQ(lines.size(), fixes * perEpoch);
    int gsvSatellites = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_TRUE(checksumMatches(line)) << line;
        const auto f = fieldsOf(line);
        // RMC is last in the epoch whatever order the list gives, as the "gsa,rmc" and
        // "rmc,gsv,gga,gsa" cases check.
        if (i % perEpoch == perEpoch - 1) {
            EXPECT_EQ(f[0], "GPRMC") << "RMC closes the epoch";
        } else if (f[0] == "GPGSA") {
            int listed = 0;
            // Slots 3 to 14 are the twelve satellite fields; with 12 used but 7 in view only 7 are
            // filled. 18 fields are the name, two mode fields, twelve slots and three DOP values.
            for (int slot = 3; slot <= 14; ++slot) listed += f[static_cast<std::size_t>(slot)].empty() ? 0 : 1;
            EXPECT_EQ(listed, std::min(c.satsUsed, c.satsInView));
            EXPECT_EQ(f.size(), 18u);
        } else if (f[0] == "GPGSV") {
            EXPECT_EQ(std::atoi(f[1].c_str()), gsvPerEpoch);
            EXPECT_EQ(std::atoi(f[3].c_str()), c.satsInView);
            const int message = std::atoi(f[2].c_str());
            // Each message lists up to four satellites and the last one the remainder: 9 in view,
            // message 3 holds 9 - 8 = 1. Four fixed fields come before them, so zero satellites
            // give four fields.
            const int expected = std::max(0, std::min(4, c.satsInView - 4 * (message - 1)));
            EXPECT_EQ(static_cast<int>(f.size()), 4 + 4 * expected) << line;
            gsvSatellites += expected;
        } else {
            EXPECT_EQ(f[0], "GPGGA");
            // GGA field 7 is satellites used, also capped by those in view.
            EXPECT_EQ(std::atoi(f[7].c_str()), std::min(c.satsUsed, c.satsInView));
        }
    }
    if (scenario.sentences.gsv) {
        // Over the whole session, each epoch's GSV messages list every satellite in view exactly
        // once.
        EXPECT_EQ(gsvSatellites, static_cast<int>(fixes) * c.satsInView);
    }
}

// Cases cover more used than in view, no satellites at all, RMC listed after another sentence, and
// RMC alone.
INSTANTIATE_TEST_SUITE_P(SessionGen, NmeaSentences,
                         testing::Values(SentenceCase{"rmc,gga,gsa,gsv", 12, 9}, SentenceCase{"rmc,gga,gsa,gsv", 9, 9},
                                         SentenceCase{"rmc,gsv,gga,gsa", 0, 0}, SentenceCase{"rmc,gga", 7, 12},
                                         SentenceCase{"rmc", 12, 9}, SentenceCase{"gsa,rmc", 5, 4}));

TEST(SessionGenNmea, VoidFixesAndMidnightAreWrittenAsReceiversDo) {
    sg::Scenario scenario;
    // Starts two seconds before the new year so the run crosses midnight, the month and the year;
    // four fixes come from four seconds.
    scenario.startTimeMs = sg::CivilTime{2023, 12, 31, 23, 59, 58, 0}.toMs();
    sg::Leg lost = sg::runLeg(5.0, 0.0, 2.0);
    lost.quality.valid = false;
    scenario.legs = {sg::runLeg(5.0, 0.0, 2.0), lost};
    const std::vector<std::string> lines = linesOf(nmeaOf(scenario));
    // Generated a second time; the fixes must match those behind the lines above.
    const std::vector<ReadFix> fixes = readRmc(nmeaOf(scenario));
    ASSERT_EQ(fixes.size(), 4u);
    EXPECT_EQ(fixes[0].time, "235958.000");
    EXPECT_EQ(fixes[0].date, "311223");
    EXPECT_TRUE(fixes[1].valid);
    // Time and date roll over together: the third fix is 00:00:00 on 01 Jan 24, and a void fix
    // still carries both.
    EXPECT_EQ(fixes[2].time, "000000.000");
    EXPECT_EQ(fixes[2].date, "010124");
    EXPECT_FALSE(fixes[2].valid);
    int voidGga = 0;
    for (const std::string& line : lines) {
        // GGA field 6 is the fix quality; both void fixes must write "0".
        if (line.rfind("$GPGGA,", 0) == 0 && fieldsOf(line)[6] == "0") ++voidGga;
    }
    EXPECT_EQ(voidGga, 2);
}

// --- geometry ----------------------------------------------------------------------------

TEST(SessionGenGeometry, EarthCentredConversionsRoundTrip) {
    // At the equator x is the WGS-84 semi-major axis; at the pole z is the semi-minor axis.
    EXPECT_NEAR(sg::geodeticToEcef({0.0, 0.0, 0.0}).x, 6378137.0, 1e-9);
    EXPECT_NEAR(sg::geodeticToEcef({90.0, 0.0, 0.0}).z, 6356752.314245, 1e-6);
    // Places at high latitude next to the antimeridian, below the ellipsoid, and just west of the
    // prime meridian on the equator.
    for (const sg::Geodetic place : {sg::Geodetic{52.3, 4.9, 0.0}, sg::Geodetic{-33.9, -70.6, 512.0},
                                     sg::Geodetic{84.9, 179.99, -20.0}, sg::Geodetic{0.0, -0.0001, 3.0}}) {
        const sg::Ecef there = sg::geodeticToEcef(place);
        const sg::Geodetic back = sg::ecefToGeodetic(there);
        // The round trip is compared in metres after converting back, not in degrees.
        EXPECT_LT(sg::distance(there, sg::geodeticToEcef(back)), 1e-6);
        EXPECT_NEAR(back.heightM, place.heightM, 1e-6);
    }
}

struct Origin {
    double latitude;
    double longitude;
};

class PositionRoundTrip : public testing::TestWithParam<Origin> {};

// Runs in every direction, a turn, both hemispheres: the written text, read back, is within a
// millimetre of the ideal place (the minutes carry seven decimals).
TEST_P(PositionRoundTrip, WrittenPositionsAreWithinOneMillimetreOfTheIdeal) {
    // Headings 200, 17, a turn and 301 put steps in every quadrant.
    sg::Scenario scenario = fiveHertz({sg::runLeg(7.3, 200.0, 40.0), sg::runLeg(11.0, 17.0, 30.0),
                                       sg::turnLeg(12.0, 250.0, 6.0), sg::runLeg(9.0, 301.0, 30.0)});
    scenario.originLatitudeDeg = GetParam().latitude;
    scenario.originLongitudeDeg = GetParam().longitude;
    const std::vector<sg::Fix> ideal = fixesOf(scenario);
    const std::string text = nmeaOf(scenario);
    const std::vector<ReadFix> read = readRmc(text);
    ASSERT_EQ(read.size(), ideal.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        worst = std::max(worst, metresBetween(read[i].latitude, read[i].longitude, ideal[i].idealLatitudeDeg,
                                              ideal[i].idealLongitudeDeg));
    }
    EXPECT_LT(worst, 0.001);
    // GGA carries the same place.
    for (const std::string& line : linesOf(text)) {
        if (line.rfind("$GPGGA,", 0) != 0) continue;
        const auto f = fieldsOf(line);
        // GGA is paired with the RMC of the same time text; exact equality requires both sentences
        // to write the same digits.
        const auto rmc = std::find_if(read.begin(), read.end(), [&](const ReadFix& r) { return r.time == f[1]; });
        ASSERT_NE(rmc, read.end());
        EXPECT_EQ(degreesOf(f[2], f[3]), rmc->latitude);
        EXPECT_EQ(degreesOf(f[4], f[5]), rmc->longitude);
    }
}

// Origins include the equator and prime meridian and a point just south-east of the equator on the
// antimeridian, so runs cross hemispheres.
INSTANTIATE_TEST_SUITE_P(SessionGen, PositionRoundTrip,
                         testing::Values(Origin{52.1, 5.3}, Origin{-33.9, -70.6}, Origin{0.0, 0.0},
                                         Origin{-0.0005, 179.9995}, Origin{64.0, -21.9}));

TEST(SessionGenGeometry, ConstantRunStepsMatchItsSpeedAndHeading) {
    // 300 s at 5 Hz is 1500 fixes; 20 m/s over 0.2 s is a 4 m step; knots times 1.852 is km/h,
    // giving 72.
    sg::Scenario scenario = fiveHertz({sg::runLeg(20.0, 123.0, 300.0)});
    const std::vector<ReadFix> read = readRmc(nmeaOf(scenario));
    ASSERT_EQ(read.size(), 1500u);
    for (std::size_t i = 1; i < read.size(); ++i) {
        const double step = metresBetween(read[i - 1].latitude, read[i - 1].longitude, read[i].latitude, read[i].longitude);
        ASSERT_NEAR(step, 4.0, 0.001) << "fix " << i;
        ASSERT_NEAR(read[i].knots * 1.852, 72.0, 1e-4);
        // 6 km along, the local north has turned a little against the origin's.
        ASSERT_NEAR(read[i].course, 123.0, 0.1);
    }
    const double along = metresBetween(read.front().latitude, read.front().longitude, read.back().latitude,
                                       read.back().longitude);
    // First to last fix spans 1499 steps of 0.2 s, 299.8 s, so 5996 m.
    EXPECT_NEAR(along, 20.0 * 299.8, 0.01);
}

// --- scenarios ---------------------------------------------------------------------------

TEST(SessionGenScenario, TextAndCodeGiveTheSameSession) {
    const char* text = R"(# a bit of everything
start 2024-06-01T10:00:00.500Z
origin -33.5 151.25
altitude 12.5
rate 5
seed 7
sentences rmc,gga
noise 0.5 noisetime 20 speednoise 0.1 hdop 1.2
run speed 10 to 20 heading 90 for 30
repeat 2
  turn radius 15 angle -180 speed 8   # back the other way
  run speed 15 distance 300 sats 4
end
sats 6 status void
pause for 5
gap for 3 speed 2 heading 180
spike offset 200 bearing 45 speed 40
run speed 12 for 10 view 8 status valid
)";
    sg::Scenario parsed;
    std::string error;
    // The text uses every keyword: a ramp, a repeat block, quality words given alone and after a
    // leg, a pause, a gap, a spike and comments.
    ASSERT_TRUE(sg::parseScenario(text, parsed, error)) << error;

    sg::Scenario coded;
    coded.startTimeMs = sg::CivilTime{2024, 6, 1, 10, 0, 0, 500}.toMs();
    coded.originLatitudeDeg = -33.5;
    coded.originLongitudeDeg = 151.25;
    coded.altitudeM = 12.5;
    coded.periodMs = 200.0;
    coded.seed = 7;
    coded.sentences = {true, false, false};
    coded.quality.positionNoiseM = 0.5;
    coded.quality.noiseTimeS = 20.0;
    coded.quality.speedNoiseMs = 0.1;
    coded.quality.hdop = 1.2;
    sg::Leg reach;
    reach.speedMs = 15.0;
    reach.distanceM = 300.0;
    reach.quality.satsUsed = 4;
    sg::Leg pause = sg::pauseLeg(5.0);
    pause.quality.satsUsed = 6;
    pause.quality.valid = false;
    sg::Leg gap = sg::gapLeg(3.0);
    gap.speedMs = 2.0;
    gap.headingDeg = 180.0;
    sg::Leg last;
    last.speedMs = 12.0;
    last.durationS = 10.0;
    last.quality.satsUsed = 6;
    last.quality.satsInView = 8;
    last.quality.valid = true;
    // repeat 2 expands to two copies of the turn and the 300 m run, in order.
    coded.legs = {sg::rampLeg(10.0, 20.0, 90.0, 30.0), sg::turnLeg(15.0, -180.0, 8.0), reach,
                  sg::turnLeg(15.0, -180.0, 8.0), reach, pause, gap, sg::spikeLeg(200.0, 45.0, 40.0), last};

    ASSERT_EQ(parsed.legs.size(), coded.legs.size());
    const std::string fromText = nmeaOf(parsed);
    EXPECT_GT(fromText.size(), 10000u);
    // The real check: the parsed and the coded scenario give byte-equal NMEA.
    EXPECT_EQ(fromText, nmeaOf(coded));
    EXPECT_EQ(fromText.find("$GPGSA"), std::string::npos);
    // The start's 0.5 s survives into the first fix's time.
    EXPECT_EQ(readRmc(fromText).front().time, "100000.500");
}

struct BadScenario {
    const char* text;
    const char* error;
};

class ScenarioErrors : public testing::TestWithParam<BadScenario> {};

TEST_P(ScenarioErrors, AreReportedWithTheirLine) {
    sg::Scenario scenario;
    std::string error;
    EXPECT_FALSE(sg::parseScenario(GetParam().text, scenario, error));
    // Errors found while reading a line carry "line N:"; checks of the whole scenario, such as
    // altitude, rate, origin or fix count, carry none.
    EXPECT_EQ(error, GetParam().error);
}

// Worked limits: 3000 repeats of 2000 legs is 6000000, over 5000000, reported at the final end;
// 100 Hz over 86401 s is 8640100 fixes, over 8640000; at 5 Hz a jitter of 100 ms is not below half
// the 200 ms period.
INSTANTIATE_TEST_SUITE_P(
    SessionGen, ScenarioErrors,
    testing::Values(
        BadScenario{"rate 5\nswim speed 3 for 4\n", "line 2: unknown word \"swim\""},
        BadScenario{"run speed 3 for\n", "line 1: \"for\" needs a value"},
        BadScenario{"run speed 3,5 for 10\n", "line 1: \"3,5\" is not a number for \"speed\""},
        BadScenario{"turn radius 10 angle 90 for 3\n", "line 1: \"for\" does not belong to a turn"},
        BadScenario{"gap for 3 noise 2\n", "line 1: \"noise\" does not belong to a gap"},
        BadScenario{"run speed 3 for 10 speed 4\n", "line 1: \"speed\" given twice"},
        BadScenario{"run speed 3\n", "line 1: give either a duration or a distance"},
        BadScenario{"run speed 3 for 10 distance 30\n", "line 1: give either a duration or a distance"},
        BadScenario{"run heading 3 for 10\n", "line 1: a run needs a speed"},
        BadScenario{"run speed 0 distance 50\n", "line 1: a distance needs a speed above 0"},
        BadScenario{"turn radius 0 angle 90\n",
                    "line 1: a turn needs a radius above 0 m (at most 100000) and an angle other than 0"},
        BadScenario{"run speed 1001 for 10\n", "line 1: speeds must be 0 to 1000 m/s"},
        BadScenario{"run speed 10 to -1 for 10\n", "line 1: speeds must be 0 to 1000 m/s"},
        BadScenario{"run speed 10 heading nan for 10\n", "line 1: \"nan\" is not a number for \"heading\""},
        BadScenario{"altitude 1e6\nrun speed 3 for 1\n", "the altitude must lie between -100000 and 100000 m"},
        BadScenario{"pause for 10\nturn radius 10 angle 90\n", "line 2: a turn needs a speed above 0"},
        BadScenario{"spike bearing 10\n", "line 1: a spike needs an offset (0 to 100000 m) and/or a speed"},
        BadScenario{"run speed 3 for 10 sats 13\n",
                    "line 1: noise, noisetime, speednoise, sdop and hdop must be 0 to 10000, sats and view 0 to 12"},
        BadScenario{"run speed 3 for 10 status lost\n", "line 1: status must be valid or void"},
        BadScenario{"start 2024-04-31T10:00:00\n", "line 1: start must be written YYYY-MM-DDThh:mm:ss[.sss][Z]"},
        BadScenario{"sentences gga,gsa\n",
                    "line 1: sentences must list rmc and any of gga, gsa, gsv (comma separated)"},
        BadScenario{"repeat 2\nrun speed 3 for 1\n", "line 2: repeat without end"},
        BadScenario{"run speed 3 for 1\nend\n", "line 2: end without repeat"},
        BadScenario{"repeat -1\n", "line 1: repeat needs a count from 0 to 1000000"},
        BadScenario{"repeat 3000\nrepeat 2000\nrun speed 1 for 1\nend\nend\n",
                    "line 5: the scenario expands to more than 5000000 legs"},
        BadScenario{"rate 0\nrun speed 3 for 1\n", "the sampling period must be above 0 ms"},
        BadScenario{"rate 5 jitter 100\nrun speed 3 for 1\n",
                    "jitter must be 0 or more and below half the sampling period"},
        BadScenario{"origin 89 5\nrun speed 3 for 1\n",
                    "the origin must lie between latitudes -85 and 85 and longitudes -180 and 180"},
        BadScenario{"rate 100\nrun speed 3 for 86401\n", "the session would have more than 8640000 fixes"},
        BadScenario{"# nothing\n", "the scenario has no legs"}));

TEST(SessionGenScenario, SeedNoiseSpikesAndJitterBehave) {
    // The spike sits at 200 s, between two 200 s runs at 15 m/s.
    sg::Scenario scenario = fiveHertz({sg::runLeg(15.0, 300.0, 200.0), sg::spikeLeg(250.0, 90.0, 45.0),
                                       sg::runLeg(15.0, 300.0, 200.0)});
    scenario.quality.positionNoiseM = 2.0;
    scenario.jitterMs = 20;
    scenario.seed = 11;
    const std::vector<sg::Fix> fixes = fixesOf(scenario);
    // The same seed gives identical text; another seed gives different text.
    EXPECT_EQ(nmeaOf(scenario), nmeaOf(scenario));
    sg::Scenario reseeded = scenario;
    reseeded.seed = 12;
    EXPECT_NE(nmeaOf(scenario), nmeaOf(reseeded));

    double sumSquares = 0.0;
    int spikes = 0;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const sg::Fix& fix = fixes[i];
        const double nominalMs = static_cast<double>(i) * 200.0;
        // Each jittered time lies within 20 ms of i times 200 ms and the times still strictly
        // increase.
        ASSERT_LE(std::fabs(static_cast<double>(fix.timeMs - scenario.startTimeMs) - nominalMs), 20.0);
        if (i > 0) {
            ASSERT_GT(fix.timeMs, fixes[i - 1].timeMs);
        }
        // The ideal path follows the jittered times exactly.
        ASSERT_NEAR(fix.idealPathM, 15.0 * static_cast<double>(fix.timeMs - scenario.startTimeMs) / 1000.0, 1e-6);
        const double off = metresBetween(fix.latitudeDeg, fix.longitudeDeg, fix.idealLatitudeDeg, fix.idealLongitudeDeg);
        if (fix.isSpike) {
            ++spikes;
            // The first fix at or after the spike's time, whatever the jitter did.
            EXPECT_GE(fix.timeMs - scenario.startTimeMs, 200000);
            // Spacing is 200 ms plus up to 20 ms of jitter, so the first fix from 200 s lies at
            // most 220 ms later.
            EXPECT_LE(fix.timeMs - scenario.startTimeMs, 200220);
            EXPECT_NEAR(off, 250.0, 10.0);  // plus the fix's own noise
            EXPECT_EQ(fix.speedMs, 45.0);
            continue;
        }
        sumSquares += off * off;
    }
    EXPECT_EQ(spikes, 1);
    // The one spike is left out of the mean; 2 m in each of two horizontal axes gives an rms of 2
    // times the square root of 2, about 2.83 m.
    const double rms = std::sqrt(sumSquares / static_cast<double>(fixes.size() - 1));
    EXPECT_NEAR(rms, 2.0 * std::sqrt(2.0), 0.15);
}

struct NoiseCase {
    double correlationS;
    double offsetRmsMin, offsetRmsMax;  // metres from the ideal place
    double changeRmsMin, changeRmsMax;  // change of that error from one fix to the next
};

class PositionNoise : public testing::TestWithParam<NoiseCase> {};

// An error of 2 m in each axis: independent per fix it jumps by about 4 m between fixes; with
// a correlation time of 30 s it drifts by about 0.33 m per 0.2 s step at the same spread.
TEST_P(PositionNoise, HasItsSpreadAndCorrelation) {
    const NoiseCase c = GetParam();
    sg::Scenario scenario = fiveHertz({sg::runLeg(12.0, 30.0, 600.0)});
    scenario.quality.positionNoiseM = 2.0;
    scenario.quality.noiseTimeS = c.correlationS;
    const std::vector<sg::Fix> fixes = fixesOf(scenario);
    double offsetSquares = 0.0;
    double changeSquares = 0.0;
    // Only read from the second fix on.
    sg::Ecef previous;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const sg::Ecef written = sg::geodeticToEcef({fixes[i].latitudeDeg, fixes[i].longitudeDeg, 0.0});
        const sg::Ecef ideal = sg::geodeticToEcef({fixes[i].idealLatitudeDeg, fixes[i].idealLongitudeDeg, 0.0});
        // The written place minus the ideal one, in earth-centred metres, both at height 0.
        const sg::Ecef error{written.x - ideal.x, written.y - ideal.y, written.z - ideal.z};
        // Distance from the zero vector is the error's length.
        offsetSquares += std::pow(sg::distance(error, {}), 2);
        if (i > 0) changeSquares += std::pow(sg::distance(error, previous), 2);
        previous = error;
    }
    const double offsetRms = std::sqrt(offsetSquares / static_cast<double>(fixes.size()));
    const double changeRms = std::sqrt(changeSquares / static_cast<double>(fixes.size() - 1));
    EXPECT_GT(offsetRms, c.offsetRmsMin);
    EXPECT_LT(offsetRms, c.offsetRmsMax);
    EXPECT_GT(changeRms, c.changeRmsMin);
    EXPECT_LT(changeRms, c.changeRmsMax);
}

// Independent noise: offset about 2.83 m and change about 4 m, the square root of 2 times larger.
// With 30 s, one 0.2 s step keeps a correlation of about 0.9934, so the change is about the square
// root of 2 x 8 x 0.0066, 0.33 m; the offset band is wide because the error drifts slowly.
INSTANTIATE_TEST_SUITE_P(SessionGen, PositionNoise,
                         testing::Values(NoiseCase{0.0, 2.7, 2.95, 3.8, 4.2}, NoiseCase{30.0, 1.5, 4.0, 0.29, 0.37}));

// --- truth -------------------------------------------------------------------------------

TEST(SessionGenTruth, ConstantRunGivesItsSpeedInEveryCategoryThatFits) {
    // 120 s at 20 m/s holds 72 km/h throughout; categories 9 to 16 find nothing in it.
    const auto rows = truthOf(fiveHertz({sg::runLeg(20.0, 90.0, 120.0)}));
    for (int category : {1, 2, 3, 4, 5, 6, 7, 8}) {
        ASSERT_TRUE(row(rows, category).found) << category;
        EXPECT_NEAR(row(rows, category).speedKmh, 72.0, 1e-9) << category;
    }
    EXPECT_EQ(row(rows, 7).durationMs, 2000);
    EXPECT_EQ(row(rows, 8).durationMs, 10000);
    EXPECT_NEAR(row(rows, 4).lengthM, 500.0, 1e-6);
    // 250 / 4 = 62.5 steps, so 63 steps, 252 m, are the first to reach it.
    EXPECT_NEAR(row(rows, 3).lengthM, 252.0, 1e-6) << "250 m is not a whole number of 4 m steps";
    for (int category : {9, 10, 11, 12, 13, 14, 15, 16}) EXPECT_FALSE(row(rows, category).found) << category;
}

TEST(SessionGenTruth, LongCategoriesCountGapsAsTimeWithoutDistance) {
    sg::Scenario scenario;  // 1 Hz
    sg::Leg moving = sg::gapLeg(300.0);
    moving.speedMs = 10.0;  // the rider sails on while the receiver is lost
    scenario.legs = {sg::runLeg(10.0, 0.0, 600.0), moving, sg::runLeg(10.0, 180.0, 3000.0)};
    sg::TruthSettings settings;
    // 600 s, a 300 s gap and 3000 s give 3900 s of session, 3899 s from first to last fix.
    settings.userDurationS = 3899.0;
    const auto rows = truthOf(scenario, settings);
    // Short runs stay on one side of the gap.
    EXPECT_NEAR(row(rows, 8).speedKmh, 36.0, 1e-9);
    EXPECT_NEAR(row(rows, 5).speedKmh, 36.0, 1e-9);
    // 30 minutes fit after the gap; the hour cannot avoid it: 300 s of the gap plus the
    // one-second step into it count as time without distance.
    EXPECT_NEAR(row(rows, 9).speedKmh, 36.0, 1e-9);
    // 300 s of gap plus the 1 s step into it give 301 s without distance: 36 km/h times 3299 /
    // 3600.
    EXPECT_NEAR(row(rows, 10).speedKmh, 36.0 * (3600.0 - 301.0) / 3600.0, 1e-9);
    EXPECT_NEAR(row(rows, 13).speedKmh, 36.0 * (3899.0 - 301.0) / 3899.0, 1e-9) << "all the data, 3899 s";
    EXPECT_FALSE(row(rows, 11).found);
    // 24 hours: every metre logged, over a whole day.
    EXPECT_NEAR(row(rows, 12).speedKmh, 10.0 * (3899.0 - 301.0) / 86400.0 * 3.6, 1e-9);
}

TEST(SessionGenTruth, RampGivesTheAnalyticBestWindow) {
    // 10 to 25 m/s in 60 s, then a sudden stop: every best run ends with the ramp at 60 s.
    const auto rows = truthOf(fiveHertz({sg::rampLeg(10.0, 25.0, 45.0, 60.0), sg::pauseLeg(30.0)}));
    // 10 to 25 m/s over 60 s is 0.25 m/s per second.
    const auto speedAt = [](double t) { return 10.0 + 0.25 * t; };
    EXPECT_NEAR(row(rows, 1).speedKmh, kmh(speedAt(59.8)), 1e-9) << "the last fix of the ramp";
    EXPECT_NEAR(row(rows, 7).speedKmh, kmh((speedAt(58.0) + speedAt(60.0)) / 2.0), 1e-9);
    EXPECT_NEAR(row(rows, 8).speedKmh, kmh((speedAt(50.0) + speedAt(60.0)) / 2.0), 1e-9);
    // 100 m: the run from 55.8 s is the first to reach it (102.795 m in 4.2 s).
    EXPECT_NEAR(row(rows, 2).speedKmh, kmh((speedAt(55.8) + speedAt(60.0)) / 2.0), 1e-9);
    EXPECT_NEAR(row(rows, 2).lengthM, 102.795, 1e-9);
}

struct JibeCase {
    double radiusM;
    double turnSpeedMs;
    double alphaRadiusM;
    double alpha500Kmh;  // 0: no alpha
    double toleranceKmh;
};

class JibeAlpha : public testing::TestWithParam<JibeCase> {};

// 400 m out at 10 m/s, a 180-degree jibe, 400 m back, the lines 2 r apart.
TEST_P(JibeAlpha, GivesTheKnownAlphaSpeed) {
    const JibeCase c = GetParam();
    sg::Scenario scenario = fiveHertz({sg::runLeg(10.0, 90.0, 40.0), sg::turnLeg(c.radiusM, 180.0, c.turnSpeedMs),
                                       sg::runLeg(10.0, 270.0, 40.0)});
    sg::TruthSettings settings;
    settings.alphaRadiusM = c.alphaRadiusM;
    const auto rows = truthOf(scenario, settings);
    // An expected alpha of 0 means categories 14 to 16 must all be missing.
    if (c.alpha500Kmh == 0.0) {
        for (int category : {14, 15, 16}) EXPECT_FALSE(row(rows, category).found) << category;
        return;
    }
    ASSERT_TRUE(row(rows, 15).found);
    EXPECT_NEAR(row(rows, 15).speedKmh, c.alpha500Kmh, c.toleranceKmh);
    EXPECT_LE(row(rows, 15).lengthM, 500.0);
    EXPECT_GT(row(rows, 15).lengthM, 250.0);
    EXPECT_TRUE(row(rows, 14).found);
    EXPECT_TRUE(row(rows, 16).found) << "more than 800 m of out and back";
}

// With a slower jibe the best alpha is as long as allowed: (500 - pi r) m at 10 m/s and pi r m
// at the turn speed.
INSTANTIATE_TEST_SUITE_P(SessionGen, JibeAlpha,
                         testing::Values(JibeCase{10.0, 10.0, 50.0, 36.0, 1e-9},
                                         JibeCase{10.0, 5.0, 50.0, 3.6 * 500.0 / ((500.0 - kPi * 10.0) / 10.0 + kPi * 10.0 / 5.0), 0.1},
                                         JibeCase{24.0, 10.0, 50.0, 36.0, 1e-9},
                                         JibeCase{30.0, 10.0, 50.0, 0.0, 0.0},
                                         JibeCase{30.0, 10.0, 70.0, 36.0, 1e-9}));

TEST(SessionGenTruth, VoidFixesAndSpikesDoNotReachTheTruth) {
    // The void leg at 30 m/s and the 60 m/s spike must not lift the best speed above 15 m/s, 54
    // km/h.
    sg::Leg lost = sg::runLeg(30.0, 0.0, 20.0);
    lost.quality.valid = false;
    const auto rows = truthOf(fiveHertz({sg::runLeg(15.0, 0.0, 60.0), sg::spikeLeg(300.0, 90.0, 60.0), lost,
                                         sg::runLeg(15.0, 0.0, 60.0)}));
    EXPECT_NEAR(row(rows, 1).speedKmh, 54.0, 1e-9);
    EXPECT_NEAR(row(rows, 8).speedKmh, 54.0, 1e-9);
    EXPECT_FALSE(row(rows, 5).found) << "900 m on either side of the void stretch";
}

TEST(SessionGenTruth, TableShowsEveryCategory) {
    // The row shows 72 km/h, the same speed in knots (38.877), 10 s, 200 m and its start and end
    // times; a category without a result prints dashes.
    const std::string table = sg::truthTable(truthOf(fiveHertz({sg::runLeg(20.0, 90.0, 60.0)})), {});
    EXPECT_NE(table.find("  8  10sec            72.000    38.877     10.000     200.000  2024-06-01 10:00:00.000  "
                         "2024-06-01 10:00:10.000\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find(" 16  @1km                  -         -          -           -\n"), std::string::npos) << table;
    EXPECT_NE(table.find("  6  user 1000m "), std::string::npos);
    EXPECT_NE(table.find(" 13  user 21600s "), std::string::npos);
}
