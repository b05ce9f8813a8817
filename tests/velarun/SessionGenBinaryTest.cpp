// The session generator's binary writers, read back through the whole reading pipeline: the
// speeds, places and times the generator meant are the ones the readers deliver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sessiongen/SbpWriter.h"
#include "sessiongen/SessionGenerator.h"
#include "sessiongen/Sky.h"
#include "sessiongen/TextSink.h"
#include "sessiongen/Truth.h"
#include "sessiongen/UbxWriter.h"
#include "support/LoadHelpers.h"

namespace sg = velarun::sessiongen;
using velarun::testing::LoadedSession;
using velarun::testing::TempDir;

namespace {

constexpr double kKmhPerMs = 3.6;

// 5 Hz: 60 s straight at 20 m/s, 2 s the receiver calls void, then a ramp up to 25 m/s.
sg::Scenario constantRunAndRamp() {
    sg::Scenario scenario;
    scenario.periodMs = 200.0;
    scenario.originLatitudeDeg = -33.9;
    scenario.originLongitudeDeg = 151.2;
    scenario.altitudeM = 12.5;
    scenario.quality.sdopMs = 0.25;
    scenario.quality.hdop = 1.1;
    sg::Leg voidRun = sg::runLeg(20.0, 45.0, 2.0);
    voidRun.quality.valid = false;
    scenario.legs = {sg::runLeg(20.0, 45.0, 60.0), voidRun, sg::rampLeg(20.0, 25.0, 45.0, 20.0)};
    return scenario;
}

std::vector<sg::Fix> generate(const sg::Scenario& scenario, sg::FixWriter& writer) {
    sg::FixCollector collector;
    struct Both final : sg::FixWriter {
        sg::FixWriter& a;
        sg::FixWriter& b;
        Both(sg::FixWriter& first, sg::FixWriter& second) : a(first), b(second) {}
        void write(const sg::Fix& fix) override {
            a.write(fix);
            b.write(fix);
        }
    } both(writer, collector);
    std::int64_t count = 0;
    std::string error;
    EXPECT_TRUE(sg::generateSession(scenario, both, count, error)) << error;
    return collector.fixes;
}

// Time, speed and place of a point read back, each within the format's rounding.
void expectWrittenFix(const velarun::TrackPoint& p, const sg::Fix& f, double speedToleranceKmh,
                      double degreeTolerance, std::size_t i) {
    ASSERT_EQ(p.timeMs, f.timeMs) << i;
    ASSERT_NEAR(p.groundSpeed, f.speedMs * kKmhPerMs, speedToleranceKmh + 1e-9) << i;
    ASSERT_NEAR(p.latitude, f.latitudeDeg, degreeTolerance + 1e-12) << i;
    ASSERT_NEAR(p.longitude, f.longitudeDeg, degreeTolerance + 1e-12) << i;
}

double truthMaximumKmh(const sg::Scenario& scenario) {
    std::vector<sg::TruthRow> rows;
    std::string error;
    EXPECT_TRUE(sg::computeTruth(scenario, sg::TruthSettings{}, rows, error)) << error;
    for (const sg::TruthRow& row : rows)
        if (row.category == 1) return row.speedKmh;
    return -1.0;
}

TEST(SessionGenSbp, ConstantRunReadsBackWithTheGeneratedSpeedsPlacesAndTimes) {
    const sg::Scenario scenario = constantRunAndRamp();
    sg::StringSink sink;
    sg::SbpWriter writer(sink, sg::Sky::fromSeed(scenario.seed), scenario.periodMs);
    const std::vector<sg::Fix> all = generate(scenario, writer);
    std::vector<sg::Fix> valid;
    std::copy_if(all.begin(), all.end(), std::back_inserter(valid), [](const sg::Fix& f) { return f.valid; });
    ASSERT_EQ(all.size() - valid.size(), 10u);  // the void fixes are not logged

    TempDir dir;
    const LoadedSession loaded({dir.write("session.sbp", sink.text())});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    ASSERT_EQ(loaded.session.pointCount(), valid.size());
    EXPECT_EQ(loaded.session.trackInfos[0].text, "VELARUNGEN 0 velarun-gen (0.0s)");
    EXPECT_EQ(loaded.session.sampleIntervalMs[0], 200);  // detected from the points

    double fastest = 0.0;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const velarun::TrackPoint& p = loaded.point(i);
        const sg::Fix& f = valid[i];
        // Half a cm/s. Plus 0.5 and truncated toward zero, a negative coordinate is stored 0.5 to
        // 1.5 units of 10^-7 degree toward zero.
        ASSERT_NO_FATAL_FAILURE(expectWrittenFix(p, f, 0.018, 1.5e-7, i));
        ASSERT_NEAR(p.course, f.courseDeg, 0.005 + 1e-9) << i;
        ASSERT_NEAR(p.altitude, 12.5, 1e-9) << i;
        ASSERT_NEAR(p.hdop, 1.2, 1e-9) << i;  // 1.1 x 5 = 5.5 is stored as 6
        ASSERT_NEAR(p.speedAccuracy, 0.9, 1e-9) << i;
        ASSERT_EQ(p.satsUsed, f.satsUsed) << i;
        ASSERT_EQ(p.fixScore, 43) << i;
        fastest = std::max(fastest, p.groundSpeed);
    }
    // The constant run is exactly 20 m/s in every record.
    for (std::size_t i = 0; i < 300; ++i) ASSERT_DOUBLE_EQ(loaded.point(i).groundSpeed, 72.0) << i;
    EXPECT_NEAR(fastest, truthMaximumKmh(scenario), 0.018 + 1e-9);
}

TEST(SessionGenUbx, NavPvtSessionReadsBackEpochByEpoch) {
    const sg::Scenario scenario = constantRunAndRamp();
    sg::StringSink sink;
    sg::UbxWriter writer(sink);
    const std::vector<sg::Fix> fixes = generate(scenario, writer);

    TempDir dir;
    const LoadedSession loaded({dir.write("session.ubx", sink.text())});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    // The epoch open at the end and the last committed one are not kept.
    ASSERT_EQ(loaded.session.pointCount(), fixes.size() - 2);
    for (std::size_t i = 0; i < loaded.session.pointCount(); ++i) {
        const velarun::TrackPoint& p = loaded.point(i);
        const sg::Fix& f = fixes[i];
        ASSERT_NO_FATAL_FAILURE(expectWrittenFix(p, f, 0.0018, 0.5e-7, i));  // to the nearest mm/s and 10^-7 degree
        ASSERT_NEAR(p.hdop, 1.1, 1e-9) << i;
        ASSERT_NEAR(p.speedAccuracy, 0.9, 1e-9) << i;
        // Void fixes still count their satellites but carry no 3-D quality.
        ASSERT_EQ(p.fixScore, f.valid ? 43 : 33) << i;
    }
    EXPECT_TRUE(loaded.session.hasCourseAccuracy);
}

}  // namespace
