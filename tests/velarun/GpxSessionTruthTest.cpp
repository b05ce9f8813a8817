// Sessions of the generator written as GPX and read back through the whole reading core:
// what the reader delivers is what the generator wrote.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sessiongen/FixWriter.h"
#include "sessiongen/Geodesy.h"
#include "sessiongen/GpxWriter.h"
#include "sessiongen/SessionGenerator.h"
#include "sessiongen/TextSink.h"
#include "support/LoadHelpers.h"
#include "support/TempDir.h"

namespace velarun {
namespace {

namespace sg = sessiongen;

// Hands every fix to both writers.
class BothWriters final : public sg::FixWriter {
public:
    // Only references are held, so both writers must outlive this object.
    BothWriters(sg::FixWriter& first, sg::FixWriter& second) : first_(first), second_(second) {}
    // Each fix goes to the first writer before the second, and finish is passed on in the same
    // order.
    void write(const sg::Fix& fix) override {
        first_.write(fix);
        second_.write(fix);
    }
    void finish() override {
        first_.finish();
        second_.finish();
    }

private:
    sg::FixWriter& first_;
    sg::FixWriter& second_;
};

// The GPX text the writer produced, and every fix handed to it, invalid ones included.
struct GeneratedGpx {
    std::string text;
    std::vector<sg::Fix> fixes;
};

// The collector sees every fix the generator produces, so a test can compare what the reader
// delivers with the fixes themselves; children chooses which optional point children the GPX
// writer emits. If generation fails, the error text is printed with the failed expectation, and
// whatever text was written is still returned.
GeneratedGpx generate(const sg::Scenario& scenario, sg::GpxChildren children) {
    sg::StringSink sink;
    sg::GpxWriter gpx(sink, children);
    sg::FixCollector collector;
    BothWriters both(gpx, collector);
    std::int64_t count = 0;
    std::string error;
    EXPECT_TRUE(sg::generateSession(scenario, both, count, error)) << error;
    return {sink.text(), collector.fixes};
}

// Straight-line distance between the two positions at zero height; over the 2 m steps checked here
// it agrees with the distance along the ground well within the tolerance used.
double metresBetween(const TrackPoint& a, const TrackPoint& b) {
    return sg::distance(sg::geodeticToEcef({a.latitude, a.longitude, 0.0}),
                        sg::geodeticToEcef({b.latitude, b.longitude, 0.0}));
}

TEST(GpxSessionTruth, ConstantSpeedRunReadsBackWithItsSpeedsTimesAndSteps) {
    sg::Scenario scenario;
    scenario.periodMs = 100.0;  // 10 Hz
    scenario.legs = {sg::runLeg(20.0, 45.0, 30.0), sg::turnLeg(30.0, 180.0, 20.0), sg::runLeg(20.0, 225.0, 30.0)};
    // The optional children are turned on, so satellites, speed accuracy and hdop reach the file
    // and the flag checks below.
    const GeneratedGpx generated = generate(scenario, {true, true, true});
    testing::TempDir dir;
    const testing::LoadedSession loaded({dir.write("run.gpx", generated.text)});
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.ui.messages.empty());
    const Session& session = loaded.session;
    ASSERT_EQ(session.pointCount(), generated.fixes.size());
    ASSERT_GT(session.pointCount(), 600u);
    for (std::size_t i = 0; i < session.pointCount(); ++i) {
        const TrackPoint& p = session.points[i];
        const sg::Fix& fix = generated.fixes[i];
        // 20 m/s is stored as 20 × 3.6 = 72 km/h.
        ASSERT_DOUBLE_EQ(p.groundSpeed, 72.0) << i;
        ASSERT_EQ(p.timeMs, fix.timeMs) << i;
        ASSERT_NEAR(p.latitude, fix.latitudeDeg, 1e-9) << i;
        ASSERT_NEAR(p.longitude, fix.longitudeDeg, 1e-9) << i;
        ASSERT_DOUBLE_EQ(p.speedAccuracy, 0.72) << i;
        ASSERT_DOUBLE_EQ(p.hdop, 0.9) << i;
        ASSERT_EQ(p.satsUsed, 9) << i;
        ASSERT_EQ(p.fixScore, 33) << i;
        // 20 m/s for a tenth of a second, straight or on the arc.
        if (i > 0) {
            ASSERT_NEAR(metresBetween(session.points[i - 1], p), 2.0, 1e-3) << i;
        }
    }
    // The sample interval found for the file matches the 100 ms period.
    EXPECT_EQ(session.sampleIntervalMs[0], 100);
    const FileDataFlags& flags = session.fileFlags[0];
    EXPECT_TRUE(flags.hasDeviceSpeed);
    EXPECT_TRUE(flags.hasHdop);
    EXPECT_TRUE(flags.hasSpeedAccuracy);
    // 0x04 is the satellite-mask bit that a sat or sats child sets, as in the reader's own tests.
    EXPECT_EQ(flags.gsaMask, 0x04u);
    EXPECT_TRUE(session.hasSpeedAccuracy);
}

TEST(GpxSessionTruth, ChangingSpeedsKeepTheirFiveDecimalsAndVoidFixesAreLeftOut) {
    sg::Scenario scenario;
    scenario.periodMs = 200.0;
    sg::Leg voidRun = sg::runLeg(5.0, 90.0, 10.0);
    // Marking the leg's quality invalid makes its fixes invalid, and the GPX text leaves them out.
    voidRun.quality.valid = false;
    scenario.legs = {sg::rampLeg(8.0, 17.5, 10.0, 60.0), voidRun, sg::runLeg(12.345678, 90.0, 10.0)};
    // With no optional children, neither speed accuracy nor hdop is written, which the flag checks
    // at the end rely on.
    const GeneratedGpx generated = generate(scenario, {});
    testing::TempDir dir;
    const testing::LoadedSession loaded({dir.write("ramp.gpx", generated.text)});
    ASSERT_TRUE(loaded.ok);
    std::vector<sg::Fix> written;
    // Only the valid fixes are expected back, in the order they were generated.
    for (const sg::Fix& fix : generated.fixes)
        if (fix.valid) written.push_back(fix);
    // Makes sure the void leg really removed some fixes.
    ASSERT_LT(written.size(), generated.fixes.size());
    const Session& session = loaded.session;
    ASSERT_EQ(session.pointCount(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        // Speeds survive with five decimals in m/s, so the tolerance is half a unit of the fifth
        // decimal times 3.6; 12.345678 m/s has digits beyond it that must round away.
        ASSERT_NEAR(session.points[i].groundSpeed, written[i].speedMs * 3.6, 0.5e-5 * 3.6) << i;
        ASSERT_EQ(session.points[i].timeMs, written[i].timeMs) << i;
    }
    EXPECT_FALSE(session.fileFlags[0].hasSpeedAccuracy);
    EXPECT_FALSE(session.fileFlags[0].hasHdop);
}

TEST(GpxSessionTruth, ChildrenListNamesOnlyKnownChildren) {
    sg::GpxChildren children;
    // The list is comma separated; an empty list turns every child off, and a list naming an
    // unknown child such as cog is refused.
    ASSERT_TRUE(sg::parseGpxChildren("sat,sdop", children));
    EXPECT_TRUE(children.sat && children.sdop && !children.hdop);
    ASSERT_TRUE(sg::parseGpxChildren("", children));
    EXPECT_FALSE(children.sat || children.sdop || children.hdop);
    EXPECT_FALSE(sg::parseGpxChildren("sat,cog", children));
}

}  // namespace
}  // namespace velarun
