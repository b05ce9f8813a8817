#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#include "support/Analysis.h"
#include "support/RandomSession.h"
#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/runsearch/Displacement.h"
#include "velarun/analysis/runsearch/FastRunSearch.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {
namespace {

using testing::RandomSessions;
using Files = RandomSessions::Files;
using Shape = RandomSessions::Shape;

// Everything an analysis pass leaves that a person or a later step can see.
struct PassOutcome {
    std::string report;
    std::string ranking;
    std::vector<BestRun> rows;
    std::vector<RankingEntry> rankingEntries;
    std::vector<std::string> messages;
};

PassOutcome analyseWith(RandomSessions::Drawn& drawn, RunSearch& search) {
    const auto ui = testing::analyse(drawn.session, drawn.app, drawn.rows, &search);
    const AnalysisResults& results = drawn.session.results;
    PassOutcome outcome{results.resultsText, results.rankingText, {}, results.ranking.entries, ui.messages};
    outcome.rows.reserve(kCategoryCount * kBestRunRows);
    for (int c = 0; c < kCategoryCount; ++c)
        for (int r = 0; r < kBestRunRows; ++r) outcome.rows.push_back(results.bestRuns.at(c, r));
    return outcome;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool sameRow(const BestRun& a, const BestRun& b) {
    return sameBits(a.speed, b.speed) && sameBits(a.speed1, b.speed1) && sameBits(a.speed2, b.speed2) &&
           a.endTimeMs == b.endTimeMs && a.durationMs == b.durationMs && a.endIndex == b.endIndex &&
           a.endIndex2 == b.endIndex2 && sameBits(a.length, b.length) && sameBits(a.error, b.error) &&
           sameBits(a.error2, b.error2);
}

void expectSameOutcome(const PassOutcome& actual, const PassOutcome& expected, const std::string& what) {
    ASSERT_EQ(actual.report, expected.report) << what;
    ASSERT_EQ(actual.ranking, expected.ranking) << what;
    ASSERT_EQ(actual.messages, expected.messages) << what;
    for (std::size_t k = 0; k < expected.rows.size(); ++k)
        ASSERT_TRUE(sameRow(actual.rows[k], expected.rows[k]))
            << what << " category " << k / kBestRunRows << " row " << k % kBestRunRows;
    ASSERT_EQ(actual.rankingEntries.size(), expected.rankingEntries.size()) << what;
    for (std::size_t k = 0; k < expected.rankingEntries.size(); ++k) {
        EXPECT_EQ(actual.rankingEntries[k].fileName, expected.rankingEntries[k].fileName) << what;
        EXPECT_EQ(std::memcmp(actual.rankingEntries[k].values.data(), expected.rankingEntries[k].values.data(),
                              sizeof(float) * kMaxRankingValues),
                  0)
            << what;
    }
}

// A change made to a drawn session before it is analysed (the same for both searches).
using Preparation = std::function<void(RandomSessions::Drawn&)>;

// Draws the session of `seed` twice, analyses it with each search and compares all they leave,
// bit for bit.
void expectSameAnalysis(std::uint64_t seed, const Shape& shape, const Preparation& prepare = {}) {
    ReferenceRunSearch reference;
    FastRunSearch fast;
    RandomSessions::Drawn forReference = RandomSessions(seed).next(shape);
    RandomSessions::Drawn forFast = RandomSessions(seed).next(shape);
    if (prepare) {
        prepare(forReference);
        prepare(forFast);
    }
    const PassOutcome expected = analyseWith(forReference, reference);
    const PassOutcome actual = analyseWith(forFast, fast);
    expectSameOutcome(actual, expected, "seed " + std::to_string(seed));
}

// The integration modes only act on device speeds with the filters on and without projection.
void integration(Shape& shape, int mode) {
    shape.deviceSpeeds = shape.filtersOn = true;
    shape.projected = false;
    shape.integrationMode = mode;
}

Shape shapeOf(std::function<void(Shape&)> fix) {
    Shape shape;
    shape.maxPoints = 80;
    fix(shape);
    return shape;
}

// Every option that changes how runs are measured, searched or picked, each fixed in turn (the
// others drawn), with many small sessions for each.
struct OptionCase {
    const char* name;
    Shape shape;
    std::uint64_t firstSeed;
};

void PrintTo(const OptionCase& option, std::ostream* out) { *out << option.name; }

class FastRunSearchOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(FastRunSearchOptions, SameResultsAsTheReferenceSearch) {
    constexpr std::uint64_t kSessions = 600;
    const OptionCase& option = GetParam();
    for (std::uint64_t seed = option.firstSeed; seed < option.firstSeed + kSessions; ++seed)
        expectSameAnalysis(seed, option.shape);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOption, FastRunSearchOptions,
    ::testing::Values(
        OptionCase{"anything", shapeOf([](Shape&) {}), 1},
        OptionCase{"positional", shapeOf([](Shape& s) { s.deviceSpeeds = false; }), 1001},
        OptionCase{"filtersOff", shapeOf([](Shape& s) { s.filtersOn = false; }), 2001},
        OptionCase{"projectedDevice", shapeOf([](Shape& s) { s.deviceSpeeds = s.projected = true; }), 3001},
        OptionCase{"projectedPositional", shapeOf([](Shape& s) {
                       s.deviceSpeeds = false;
                       s.projected = true;
                   }),
                   4001},
        OptionCase{"interpolated", shapeOf([](Shape& s) { s.interpolate = true; }), 5001},
        OptionCase{"trapezoidal", shapeOf([](Shape& s) { integration(s, 1); }), 6001},
        OptionCase{"quadratic", shapeOf([](Shape& s) { integration(s, 2); }), 7001},
        OptionCase{"cubicSpline", shapeOf([](Shape& s) { integration(s, 3); }), 8001},
        OptionCase{"severalRunsPerLeg", shapeOf([](Shape& s) { s.oneRunPerLeg = false; }), 9001},
        OptionCase{"twoDevices", shapeOf([](Shape& s) { s.files = Files::TwoDevices; }), 10001},
        OptionCase{"filesRanked", shapeOf([](Shape& s) { s.files = Files::Ranked; }), 11001},
        OptionCase{"gateCorridor", shapeOf([](Shape& s) { s.gate = true; }), 12001},
        OptionCase{"timeLimits", shapeOf([](Shape& s) { s.limits = true; }), 13001},
        OptionCase{"fitSession", shapeOf([](Shape& s) { s.fit = true; }), 14001}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The settings and points a category's runs are measured with, after a first analysis.
struct MeasuredSession {
    explicit MeasuredSession(const RandomSessions::Drawn& drawn)
        : ctx{drawn.session.points.all(),
              drawn.session.analysis,
              cruncher,
              drawn.app.minAnalysisSpeedKnots * kKmhPerKnot,
              drawn.session.format == SourceFormat::Fit,
              drawn.session.stopLimit,
              drawn.session.results.extent.firstTimeMs,
              drawn.session.results.extent.lastTimeMs} {}

    const CCruncher cruncher;
    const RunContext ctx;
};

std::vector<SegmentRange> segmentsOf(const Session& session) {
    std::vector<SegmentRange> ranges;
    for (int segment : session.selectedSegments) {
        const std::size_t first = session.segmentStart(static_cast<std::size_t>(segment));
        const auto count = static_cast<std::size_t>(session.segments[static_cast<std::size_t>(segment)].pointCount);
        if (count >= 3) ranges.push_back({first, first + count});
    }
    return ranges;
}

// Where runs sit exactly on their windows: after a first analysis, each category's window is set
// to what one run of the session measures when it reaches a chosen point, added up the way the
// walk adds it (length, straight length, duration). The alpha runs share one start and one
// return: the radius is the distance of the return from the run's reference, and the windows
// put the return's length on the window, inside it, or on half of it. Running sums round
// differently from the sequential sums of the walk, so only an exact settling finds the same
// ends.
void sitOnWindows(RandomSessions::Drawn& drawn, std::uint64_t seed) {
    // A pass with only the maximum searched gives every point its speed and status.
    AnalysisSettings& settings = drawn.session.analysis;
    const auto requested = settings.categoryRequested;
    settings.categoryRequested.fill(false);
    testing::analyse(drawn.session, drawn.app, drawn.rows);
    settings.categoryRequested = requested;
    const MeasuredSession measured(drawn);
    const RunContext& ctx = measured.ctx;
    const std::vector<SegmentRange> segments = segmentsOf(drawn.session);
    if (segments.empty()) return;
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 7;
    const auto below = [&](std::size_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return n == 0 ? std::size_t{0} : static_cast<std::size_t>((state >> 33) % n);
    };
    const SegmentRange segment = segments[below(segments.size())];
    for (int c = kCategory100m; c < kCategoryCount; ++c) {
        const bool alpha = isAlphaCategory(c);
        // One draw for all alpha categories.
        std::uint64_t alphaState = seed;
        if (alpha) std::swap(state, alphaState);
        const std::size_t s = segment.first + 2 + below(segment.end - segment.first - 2);
        if (!CanStartRun(ctx, static_cast<std::int64_t>(s)) || !StepContribution(ctx, s, c).ok) continue;
        const EcefPosition reference = ecefOf(ctx.points[s - 1]);
        // The walk from s, as far as its points let it go: path lengths, straight distances,
        // summed course steps, and the farthest the path has been.
        const double first = StepContribution(ctx, s, c).distance;
        std::vector<double> lengths{first};
        std::vector<double> straights{ecefDistance(ecefOf(ctx.points[s]), reference)};
        std::vector<Displacement> courses{alongCourse(first, ctx.points[s].course)};
        std::vector<std::size_t> returns;
        double farthest = 0.0;
        for (std::size_t k = s + 1; k < segment.end; ++k) {
            const Contribution step = StepContribution(ctx, k, c);
            if (!step.ok) break;
            lengths.push_back(lengths.back() + step.distance);
            straights.push_back(ecefDistance(ecefOf(ctx.points[k]), reference));
            const Displacement d = alongCourse(step.distance, ctx.points[k].course);
            courses.push_back({courses.back().east + d.east, courses.back().north + d.north});
            if (straights.back() < farthest) returns.push_back(k - s);
            farthest = std::max(farthest, straights.back());
        }
        // The closest return that the walk passes even with twice its length as the window: the
        // only point back inside its radius.
        std::erase_if(returns, [&](std::size_t r) { return !(2 * lengths[r] < lengths.back()); });
        const auto closest = std::min_element(returns.begin(), returns.end(),
                                              [&](std::size_t a, std::size_t b) { return straights[a] < straights[b]; });
        const std::size_t steps = alpha && !returns.empty() ? *closest : below(lengths.size());
        if (alpha) std::swap(state, alphaState);
        const std::size_t end = s + steps;
        double& window = settings.categoryWindow[static_cast<std::size_t>(c)];
        if (isTimeCategory(c)) {
            const std::int64_t firstMs = std::llround(ctx.points[s].stepSeconds * 1000);
            window = static_cast<double>(firstMs + ctx.points[end].timeMs - ctx.points[s].timeMs + 2) / 1000;
        } else if (alpha) {
            window = lengths[steps] * (1.0 + 0.5 * (c - kCategoryAlpha250));
            settings.alphaRadius = straights[steps];
        } else if (!settings.projectedSpeeds || end == s) {
            window = lengths[steps];
        } else {
            window = settings.useDopplerSpeeds ? courses[steps].length() : straights[steps];
        }
    }
}

TEST(FastRunSearch, SameResultsWhenRunsEndExactlyOnTheirWindows) {
    constexpr std::uint64_t kSessions = 1000;
    for (std::uint64_t seed = 500000; seed < 500000 + kSessions; ++seed)
        expectSameAnalysis(seed, shapeOf([](Shape&) {}),
                           [seed](RandomSessions::Drawn& drawn) { sitOnWindows(drawn, seed); });
}

// Steps that add up exactly: every run of a steady ride reaches its window right on a point.
TEST(FastRunSearch, SameResultsOnASteadyRideWhoseRunsFillTheirWindowsExactly) {
    for (const bool deviceSpeeds : {true, false}) {
        for (const bool projected : {false, true}) {
            const auto prepare = [&](RandomSessions::Drawn& drawn) {
                drawn.session = testing::oneFileSession(testing::steady(400, 1000, 36.0), {}, deviceSpeeds);
                AnalysisSettings& a = drawn.session.analysis;
                a.categoryRequested.fill(true);
                a.projectedSpeeds = projected;
                for (int c = kCategory100m; c <= kCategoryUserDistance; ++c)
                    a.categoryWindow[static_cast<std::size_t>(c)] = 10.0 * (c + 3);
                for (int c = kCategory2s; c <= kCategoryUserDuration; ++c)
                    a.categoryWindow[static_cast<std::size_t>(c)] = 2.0 * (c - 5);
                for (int c = kCategoryAlpha250; c < kCategoryCount; ++c)
                    a.categoryWindow[static_cast<std::size_t>(c)] = 50.0 * (c - 12);
            };
            expectSameAnalysis(1, shapeOf([](Shape&) {}), prepare);
        }
    }
}

// The candidates themselves: the same runs from the same starts, and every estimated speed
// within its bound of the measured one.
TEST(FastRunSearch, CandidatesMatchTheMeasuredRuns) {
    for (std::uint64_t seed = 100000; seed < 100300; ++seed) {
        RandomSessions::Drawn drawn = RandomSessions(seed).next(200);
        ReferenceRunSearch reference;
        testing::analyse(drawn.session, drawn.app, drawn.rows, &reference);
        const MeasuredSession measured(drawn);
        for (const SegmentRange& range : segmentsOf(drawn.session)) {
            for (int c = kCategoryMaximum; c < kCategoryCount; ++c) {
                const std::string what = "seed " + std::to_string(seed) + " category " + std::to_string(c);
                CandidateList expected;
                CandidateList actual;
                FastRunSearch fast;
                ASSERT_EQ(reference.collectCandidates(measured.ctx, c, range, expected), CollectOutcome::Collected);
                ASSERT_EQ(fast.collectCandidates(measured.ctx, c, range, actual), CollectOutcome::Collected);
                ASSERT_EQ(actual.size(), expected.size()) << what;
                for (std::size_t k = 0; k < expected.size(); ++k) {
                    const Candidate& e = expected[k];
                    const Candidate& a = actual[k];
                    ASSERT_EQ(a.start, e.start) << what << " candidate " << k;
                    ASSERT_EQ(a.endIndex, e.endIndex) << what << " candidate " << k;
                    ASSERT_EQ(a.durationMs, e.durationMs) << what << " candidate " << k;
                    ASSERT_EQ(a.endTimeMs, e.endTimeMs) << what << " candidate " << k;
                    if (a.measured())
                        EXPECT_TRUE(sameBits(a.speed, e.speed) && sameBits(a.length, e.length)) << what << " " << k;
                    else
                        EXPECT_LE(std::fabs(a.speed - e.speed), static_cast<double>(a.speedError)) << what << " " << k;
                }
            }
        }
    }
}

}  // namespace
}  // namespace velarun
