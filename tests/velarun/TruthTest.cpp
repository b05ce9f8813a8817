// Sessions whose true results are known, from the session generator: the report must find them.
#include <gtest/gtest.h>

#include "support/GeneratedSession.h"
#include "velarun/analysis/Categories.h"

namespace velarun {
namespace {

using testing::GeneratedSession;
using testing::reportedSpeed;
using testing::ScriptedUserInterface;
using testing::TempDir;
namespace sg = velarun::sessiongen;

// Builds a generator scenario from a fix period in milliseconds (1000 is 1 Hz, 200 is 5 Hz) and
// its legs, which the generator plays in order.
sg::Scenario scenario(double periodMs, std::vector<sg::Leg> legs) {
    sg::Scenario s;
    s.periodMs = periodMs;
    s.legs = std::move(legs);
    return s;
}

// Every category in km/h, each searched.
void everyCategoryInKmh(Session& session) {
    // A unit factor of 1.0 keeps reported speeds in km/h, the unit of every tolerance and truth
    // value here.
    session.analysis.unitFactor = 1.0;
    // Requesting every category makes each heading appear in the results text, so any of them can
    // be looked up.
    session.analysis.categoryRequested.fill(true);
}

// One report check: the truth row to compare, the heading whose speed is read from the results
// text, and the allowed difference.
struct Expectation {
    int category;
    const char* heading;
    double tolerance;  // km/h
};

// ASSERT_TRUE returns from this helper, not the test, so a missing truth row skips that
// expectation and every later one in the list.
void expectReportMatchesTruth(const Session& session, const GeneratedSession& generated,
                              const std::vector<Expectation>& expectations) {
    for (const Expectation& e : expectations) {
        const sg::TruthRow& truth = generated.of(e.category);
        ASSERT_TRUE(truth.found) << e.heading;
        EXPECT_NEAR(reportedSpeed(session.results.resultsText, e.heading), truth.speedKmh, e.tolerance) << e.heading;
    }
}

TEST(Truth, ConstantSpeedRunGivesItsSpeedEverywhere) {
    TempDir dir;
    const GeneratedSession generated =
        testing::generateSession(scenario(1000, {sg::runLeg(20, 90, 200)}), dir, "run.nmea");
    ASSERT_FALSE(generated.path.empty());
    // Checks both speed sources, device (Doppler) speeds and speeds from positions; at a constant
    // speed both must give the same result.
    for (const bool deviceSpeeds : {true, false}) {
        Session session;
        ScriptedUserInterface ui;
        ASSERT_TRUE(testing::loadAndAnalyse(session, {generated.path}, ui, [&](Session& s) {
            everyCategoryInKmh(s);
            s.analysis.useDopplerSpeeds = deviceSpeeds;
        }));
        // 0.005 km/h on 72 km/h (20 m/s × 3.6).
        const double tolerance = 0.005;  // 72 km/h
        expectReportMatchesTruth(session, generated,
                                 {{kCategoryMaximum, "max", tolerance},
                                  {kCategory100m, "100m", tolerance},
                                  {kCategory250m, "250m", tolerance},
                                  {kCategory500m, "500m", tolerance},
                                  {kCategory1852m, "1852m", tolerance},
                                  {kCategoryUserDistance, "1000m", tolerance},
                                  {kCategory2s, "2s", tolerance},
                                  {kCategory10s, "10s", tolerance}});
        // Checks the generator itself, so agreement is with 72 km/h and not merely with whatever
        // the generator produced.
        EXPECT_NEAR(generated.of(kCategory10s).speedKmh, 72.0, 1e-9);
    }
}

TEST(Truth, SpeedRampIsIntegratedByEachRule) {
    // 10 to 20 m/s over 60 s at 5 Hz. Positional speeds measure each step exactly; device
    // speeds summed step by step are off by half a step's change (0.06 km/h), which the spline
    // and the trapezoid remove from the 10 s result. A distance measured with those speeds also
    // ends up to one step (0.2 s) later than the true one, worth as much again on a ramp.
    TempDir dir;
    const GeneratedSession generated =
        testing::generateSession(scenario(200, {sg::rampLeg(10, 20, 90, 60)}), dir, "ramp.nmea");
    // One speed source and integration mode, with separate tolerances for the short results and
    // the 10 s result.
    struct Case {
        bool deviceSpeeds;
        int integrationMode;
        double shortTolerance;  // 2 s and the distances (km/h)
        double tenSecondsTolerance;
    };
    // Device speeds under modes 3 and 1 keep 0.005 on 10 s, while mode 0 gets 0.08 to cover the
    // 0.06 km/h half-step error. With device speeds, the short results allow 0.13, about 0.06
    // twice, for that error plus the one-step late end. Positional speeds are held to 0.005
    // everywhere.
    for (const Case& c : {Case{true, 3, 0.13, 0.005}, Case{true, 1, 0.13, 0.005}, Case{true, 0, 0.13, 0.08},
                          Case{false, 3, 0.005, 0.005}}) {
        Session session;
        ScriptedUserInterface ui;
        ASSERT_TRUE(testing::loadAndAnalyse(session, {generated.path}, ui, [&](Session& s) {
            everyCategoryInKmh(s);
            s.analysis.useDopplerSpeeds = c.deviceSpeeds;
            s.analysis.integrationMode = c.integrationMode;
        }));
        // Labels any failure below with the case that produced it.
        SCOPED_TRACE(::testing::Message() << "device speeds " << c.deviceSpeeds << ", mode " << c.integrationMode);
        expectReportMatchesTruth(session, generated,
                                 {{kCategory100m, "100m", c.shortTolerance},
                                  {kCategory500m, "500m", c.shortTolerance},
                                  {kCategory2s, "2s", c.shortTolerance},
                                  {kCategory10s, "10s", c.tenSecondsTolerance}});
    }
}

TEST(Truth, JibeOfKnownRadiusGivesTheAlpha) {
    // 15 m/s out, a jibe of radius 15 m (back on a line 30 m to the side), 15 m/s back.
    TempDir dir;
    // Same out-and-back at 15 m/s for both sessions; only the jibe radius changes, so the return
    // line sits twice the radius to the side.
    const auto legs = [](double radius) {
        return std::vector<sg::Leg>{sg::runLeg(15, 90, 45), sg::turnLeg(radius, -180, 15), sg::runLeg(15, 270, 45)};
    };
    const GeneratedSession tight = testing::generateSession(scenario(200, legs(15)), dir, "tight.nmea");
    Session session;
    ScriptedUserInterface ui;
    ASSERT_TRUE(testing::loadAndAnalyse(session, {tight.path}, ui, everyCategoryInKmh));
    expectReportMatchesTruth(session, tight,
                             {{kCategoryAlpha250, "alpha 250/50m", 0.005},
                              {kCategoryAlpha500, "alpha 500/50m", 0.005},
                              {kCategoryAlpha1000, "alpha 1000/50m", 0.005}});
    // 15 m/s × 3.6 gives 54 km/h, the straight-leg speed the alpha should report.
    EXPECT_NEAR(tight.of(kCategoryAlpha500).speedKmh, 54.0, 1e-6);

    // A radius of 30 m comes back 60 m to the side: no alpha within 50 m.
    const GeneratedSession wide = testing::generateSession(scenario(200, legs(30)), dir, "wide.nmea");
    Session wideSession;
    // The first session's ui is reused; this load needs no answers from it.
    ASSERT_TRUE(testing::loadAndAnalyse(wideSession, {wide.path}, ui, everyCategoryInKmh));
    // 60 m apart is beyond the 50 m limit, so the truth holds no alpha and the report must show 0
    // for that heading.
    EXPECT_FALSE(wide.of(kCategoryAlpha500).found);
    EXPECT_EQ(reportedSpeed(wideSession.results.resultsText, "alpha 500/50m"), 0.0);
}

TEST(Truth, AccelerationFilterRemovesASpeedSpike) {
    // One fix reports 40 m/s in a steady 15 m/s run.
    TempDir dir;
    const GeneratedSession generated = testing::generateSession(
        scenario(1000, {sg::runLeg(15, 90, 60), sg::spikeLeg(0, 0, 40.0), sg::runLeg(15, 90, 60)}), dir, "spike.nmea");
    Session session;
    ScriptedUserInterface ui;
    // With the default filters on, max, 2 s and 10 s must match the truth as if the spike were
    // absent.
    ASSERT_TRUE(testing::loadAndAnalyse(session, {generated.path}, ui, everyCategoryInKmh));
    expectReportMatchesTruth(
        session, generated,
        {{kCategoryMaximum, "max", 0.005}, {kCategory2s, "2s", 0.005}, {kCategory10s, "10s", 0.005}});

    Session unfiltered;
    ASSERT_TRUE(testing::loadAndAnalyse(unfiltered, {generated.path}, ui, [](Session& s) {
        everyCategoryInKmh(s);
        s.analysis.filtersOn = false;
    }));
    // With filters off the spike reaches the report: 40 m/s × 3.6 = 144 km/h.
    EXPECT_NEAR(reportedSpeed(unfiltered.results.resultsText, "max"), 144.0, 0.005);
}

TEST(Truth, GapIsMarkedIrregularAndNoShortRunCrossesIt) {
    // 30 s at 15 m/s, 5 s without fixes while moving on, 30 s more.
    sg::Leg gap = sg::gapLeg(5);
    // Giving the gap a speed moves the position on during it, so the fix after the gap is as far
    // ahead as a steady run would be.
    gap.speedMs = 15;
    TempDir dir;
    const GeneratedSession generated = testing::generateSession(
        scenario(1000, {sg::runLeg(15, 90, 30), gap, sg::runLeg(15, 90, 30)}), dir, "gap.nmea");
    for (const bool deviceSpeeds : {true, false}) {
        Session session;
        ScriptedUserInterface ui;
        ASSERT_TRUE(testing::loadAndAnalyse(session, {generated.path}, ui, [&](Session& s) {
            everyCategoryInKmh(s);
            s.analysis.useDopplerSpeeds = deviceSpeeds;
            s.analysis.oneRunPerLeg = false;
        }));
        std::int64_t gapEndMs = 0;
        for (std::size_t i = 1; i < session.pointCount(); ++i) {
            // At 1 Hz, any step longer than 1000 ms can only be the gap; the fix after it must
            // carry status bit 4, and its time marks the gap's end.
            if (session.points[i].timeMs - session.points[i - 1].timeMs > 1000) {
                gapEndMs = session.points[i].timeMs;
                EXPECT_EQ(session.points[i].status & 4, 4u);
            }
        }
        // Zero would mean no gap was seen, and the crossing check below would pass without testing
        // anything.
        ASSERT_NE(gapEndMs, 0);
        for (int c : {kCategory100m, kCategory2s, kCategory10s}) {
            // Best runs fill rows from the top, so the first empty row ends the list.
            for (int row = 0; row < kBestRunRows && !session.results.bestRuns.at(c, row).empty(); ++row) {
                const BestRun& run = session.results.bestRuns.at(c, row);
                // A run covers end minus duration up to end. It crosses the gap if it starts
                // before gapEndMs and ends at or after it, for example a 10 s run ending at 40000
                // ms with the gap ending at 35000 ms.
                EXPECT_FALSE(run.endTimeMs >= gapEndMs && run.endTimeMs - run.durationMs < gapEndMs) << c;
            }
        }
        expectReportMatchesTruth(session, generated, {{kCategory100m, "100m", 0.005}, {kCategory10s, "10s", 0.005}});
    }
}

TEST(Truth, TwoIdenticalDevicesAverageToTheSingleResult) {
    TempDir dir;
    const sg::Scenario ride = scenario(200, {sg::rampLeg(8, 18, 80, 40), sg::runLeg(18, 80, 30)});
    // Two files from the same scenario stand for two identical devices recording one ride.
    const GeneratedSession first = testing::generateSession(ride, dir, "unit1.nmea");
    const GeneratedSession second = testing::generateSession(ride, dir, "unit2.nmea");

    Session single;
    ScriptedUserInterface singleUi;
    ASSERT_TRUE(testing::loadAndAnalyse(single, {first.path}, singleUi, everyCategoryInKmh));

    Session averaged;
    ScriptedUserInterface ui;
    // Answers the single yes/no prompt so the two files are averaged rather than handled
    // separately.
    ui.answers = {true};  // average results from two GPS devices
    ASSERT_TRUE(testing::loadAndAnalyse(averaged, {first.path, second.path}, ui, everyCategoryInKmh));
    EXPECT_TRUE(averaged.results.twoDevices);
    // No messages means loading the pair raised no warning.
    EXPECT_TRUE(ui.messages.empty());
    for (int c : {kCategoryMaximum, kCategory100m, kCategory500m, kCategory2s, kCategory10s}) {
        const BestRun& pair = averaged.results.bestRuns.at(c, 0);
        const BestRun& alone = single.results.bestRuns.at(c, 0);
        ASSERT_FALSE(pair.empty()) << c;
        // Identical inputs give equal per-device speeds, so their average must equal the
        // single-file result and end at the same time.
        EXPECT_EQ(pair.speed1, pair.speed2) << c;
        EXPECT_NEAR(pair.speed, alone.speed, 1e-9) << c;
        EXPECT_EQ(pair.endTimeMs, alone.endTimeMs) << c;
    }
    const std::string& report = averaged.results.resultsText;
    // The report names both files, in load order, on consecutive lines.
    EXPECT_NE(report.find("filename: " + first.path + "\nfilename: " + second.path + "\n"), std::string::npos);
    // This ride starts with a ramp, so 500 m gets the same 0.13 km/h as the ramp test's distances.
    expectReportMatchesTruth(averaged, first, {{kCategory10s, "10s", 0.005}, {kCategory500m, "500m", 0.13}});
}

}  // namespace
}  // namespace velarun
