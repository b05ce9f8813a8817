#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "support/Analysis.h"
#include "support/RandomSession.h"
#include "velarun/analysis/AnalysisConstants.h"
#include "velarun/analysis/FastRunSearch.h"

namespace velarun {
namespace {

using testing::RandomSessions;

// Everything an analysis pass leaves that a person or a later step can see.
struct PassOutcome {
    std::string report;
    std::vector<BestRun> rows;
    std::vector<RankingEntry> ranking;
    std::vector<std::string> messages;
};

PassOutcome analyseWith(RandomSessions::Drawn drawn, RunSearch& search) {
    const auto ui = testing::analyse(drawn.session, drawn.app, drawn.rows, &search);
    PassOutcome outcome{drawn.session.results.resultsText, {}, drawn.session.results.ranking.entries, ui.messages};
    for (int c = 0; c < kCategoryCount; ++c)
        for (int r = 0; r < kBestRunRows; ++r) outcome.rows.push_back(drawn.session.results.bestRuns.at(c, r));
    return outcome;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool sameRow(const BestRun& a, const BestRun& b) {
    return sameBits(a.speed, b.speed) && sameBits(a.speed1, b.speed1) && sameBits(a.speed2, b.speed2) &&
           a.endTimeMs == b.endTimeMs && a.durationMs == b.durationMs && a.endIndex == b.endIndex &&
           a.endIndex2 == b.endIndex2 && sameBits(a.length, b.length) && sameBits(a.error, b.error) &&
           sameBits(a.error2, b.error2);
}

// Analyses `count` random sessions from `firstSeed` on with both searches and compares all they
// leave, bit for bit.
void expectSameAnalyses(std::uint64_t firstSeed, int count, std::size_t maxPoints) {
    for (std::uint64_t seed = firstSeed; seed < firstSeed + static_cast<std::uint64_t>(count); ++seed) {
        ReferenceRunSearch reference;
        FastRunSearch fast;
        const PassOutcome expected = analyseWith(RandomSessions(seed).next(maxPoints), reference);
        const PassOutcome actual = analyseWith(RandomSessions(seed).next(maxPoints), fast);
        ASSERT_EQ(actual.report, expected.report) << "seed " << seed;
        ASSERT_EQ(actual.messages, expected.messages) << "seed " << seed;
        for (std::size_t k = 0; k < expected.rows.size(); ++k)
            ASSERT_TRUE(sameRow(actual.rows[k], expected.rows[k]))
                << "seed " << seed << " category " << k / kBestRunRows << " row " << k % kBestRunRows;
        ASSERT_EQ(actual.ranking.size(), expected.ranking.size()) << "seed " << seed;
        for (std::size_t k = 0; k < expected.ranking.size(); ++k) {
            EXPECT_EQ(actual.ranking[k].fileName, expected.ranking[k].fileName) << "seed " << seed;
            EXPECT_EQ(std::memcmp(actual.ranking[k].values.data(), expected.ranking[k].values.data(),
                                  sizeof(float) * kMaxRankingValues),
                      0)
                << "seed " << seed;
        }
    }
}

TEST(FastRunSearch, SameResultsAsTheReferenceSearch) { expectSameAnalyses(1, 2000, 160); }

// The candidates themselves: the same runs from the same starts, and every estimated speed
// within its bound of the measured one.
TEST(FastRunSearch, CandidatesMatchTheMeasuredRuns) {
    for (std::uint64_t seed = 100000; seed < 100300; ++seed) {
        RandomSessions::Drawn drawn = RandomSessions(seed).next(200);
        ReferenceRunSearch reference;
        testing::analyse(drawn.session, drawn.app, drawn.rows, &reference);
        const Session& session = drawn.session;
        const CCruncher cruncher;
        const RunContext ctx{session.points.all(),
                             session.analysis,
                             cruncher,
                             drawn.app.minAnalysisSpeedKnots * analysis_constants::kKmhPerKnot,
                             session.format == SourceFormat::Fit,
                             session.stopLimit,
                             session.results.extent.firstTimeMs,
                             session.results.extent.lastTimeMs};
        for (int segment : session.selectedSegments) {
            const std::size_t first = session.segmentStart(static_cast<std::size_t>(segment));
            const SegmentRange range{first, first + static_cast<std::size_t>(session.segments[static_cast<std::size_t>(segment)].pointCount)};
            if (range.end - range.first < 3) continue;
            for (int c = kCategoryMaximum; c < kCategoryCount; ++c) {
                CandidateList expected;
                CandidateList actual;
                FastRunSearch fast;
                ASSERT_EQ(reference.collectCandidates(ctx, c, range, expected), CollectOutcome::Collected);
                ASSERT_EQ(fast.collectCandidates(ctx, c, range, actual), CollectOutcome::Collected);
                ASSERT_EQ(actual.size(), expected.size()) << "seed " << seed << " category " << c;
                for (std::size_t k = 0; k < expected.size(); ++k) {
                    const Candidate& e = expected[k];
                    const Candidate& a = actual[k];
                    ASSERT_EQ(a.start, e.start) << "seed " << seed << " category " << c << " candidate " << k;
                    ASSERT_EQ(a.endIndex, e.endIndex) << "seed " << seed << " category " << c << " candidate " << k;
                    ASSERT_EQ(a.durationMs, e.durationMs) << "seed " << seed << " category " << c;
                    if (a.measured()) {
                        EXPECT_TRUE(sameBits(a.speed, e.speed) && sameBits(a.length, e.length))
                            << "seed " << seed << " category " << c << " candidate " << k;
                    } else {
                        EXPECT_LE(std::fabs(a.speed - e.speed), static_cast<double>(a.speedError))
                            << "seed " << seed << " category " << c << " candidate " << k << " speed " << e.speed;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace velarun
