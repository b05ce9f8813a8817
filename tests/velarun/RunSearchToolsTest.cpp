/*
 * Checks two search helpers against plain loops over the same data. Draws is a small seeded
 * generator, so every run of the tests sees the same numbers. The PrefixSums test fills 20000
 * terms from each of four series and checks that sequentialSum brackets the left-to-right sum of
 * random stretches, with a bound that stays tight. The PathTree test builds trees over random
 * walks and checks that firstAcross, findFirst and firstStepTowards return the same index as a
 * linear walk over [from, to).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "velarun/analysis/runsearch/PathTree.h"
#include "velarun/analysis/runsearch/PrefixSums.h"

namespace velarun {
namespace {

class Draws {
public:
    // Mixing the seed into the starting state means neighbouring seeds such as 1 and 2 begin far
    // apart.
    explicit Draws(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Steps a 64-bit linear congruential state, which wraps modulo 2^64 as unsigned arithmetic
    // does. It keeps the top 53 bits and scales them by 2^-53, giving a double in [0, 1).
    double uniform() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) * 0x1p-53;
    }
    // Maps [0, 1) onto [low, high) in exact arithmetic; rounding may still land on high.
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // The product can round up to n when uniform() is just below 1, and the % folds that back to
    // 0. n must not be zero.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(uniform() * static_cast<double>(n)) % n; }

private:
    std::uint64_t state_;
};

// Running sums must bound the sum a run adds up term by term, whatever the terms: steady,
// spread over many magnitudes, cancelling, or with a first term of its own.
TEST(PrefixSums, BoundTheSequentialSumOfEveryStretch) {
    // Each series pairs a name for failure messages with a generator of one term.
    const struct {
        const char* name;
        double (*term)(Draws&);
    } series[] = {
        {"steady steps", [](Draws& d) { return 1.8 + d.uniform(-0.05, 0.05); }},
        {"many magnitudes", [](Draws& d) { return std::pow(10.0, d.uniform(-6, 6)); }},
        {"cancelling", [](Draws& d) { return d.uniform(-1, 1) * std::pow(10.0, d.uniform(0, 8)); }},
        {"tenths", [](Draws& d) { return 0.1 * static_cast<double>(d.below(30)); }},
    };
    for (const auto& s : series) {
        // Every series restarts from seed 7, so a failure can be reproduced series by series.
        Draws draws(7);
        std::vector<double> terms(20000);
        for (double& t : terms) t = s.term(draws);
        PrefixSums sums;
        sums.assign(terms.size(), [&](std::size_t k) { return terms[k]; });
        for (int trial = 0; trial < 300; ++trial) {
            const std::size_t from = draws.below(terms.size());
            // to is drawn from [from, size], so empty stretches (to == from) and stretches
            // reaching the last term both occur.
            const std::size_t to = from + draws.below(terms.size() - from + 1);
            // The extra first term stands for a value the run starts from; it is added before the
            // stretch, as the loop below does.
            const double first = s.term(draws);
            double sequential = first;
            for (std::size_t k = from; k < to; ++k) sequential += terms[k];
            const Bounded bounded = sums.sequentialSum(first, from, to);
            // Finite terms must always give a known bound; the checks below would mean nothing
            // otherwise.
            ASSERT_TRUE(bounded.isKnown()) << s.name;
            EXPECT_LE(bounded.low(), sequential) << s.name << " [" << from << ", " << to << ")";
            EXPECT_GE(bounded.high(), sequential) << s.name << " [" << from << ", " << to << ")";
            // Tight enough to decide: a few units of rounding per term of the stretch's magnitude.
            double magnitude = std::fabs(first);
            for (std::size_t k = from; k < to; ++k) magnitude += std::fabs(terms[k]);
            // Example: 1000 steady terms near 1.8 give a magnitude near 1800, so the allowed error
            // is 1008 * 2^-50 * 1800, about 1.6e-9. The 1e-300 keeps the limit positive when every
            // term is zero, as the tenths series can produce.
            EXPECT_LE(bounded.error(), (static_cast<double>(to - from) + 8) * 0x1p-50 * magnitude + 1e-300) << s.name;
        }
    }
}

// Paths that run straight, circle, wander and stand still, so that searches cross stretches the
// boxes pass over and stretches they must look into.
std::vector<EcefPosition> pathOf(Draws& draws, std::size_t count) {
    std::vector<EcefPosition> path;
    // Starts every path from the same earth-centred point; only the horizontal x and y steps
    // follow speed and heading.
    EcefPosition p{4000000.0, 600000.0, 4900000.0};
    double heading = draws.uniform(0, 6.28);
    double speed = 2.0;
    for (std::size_t k = 0; k < count; ++k) {
        // About 2% of steps change speed, and a fifth of those stop the walker, which gives
        // stretches that stand still.
        if (draws.uniform() < 0.02) speed = draws.uniform() < 0.2 ? 0.0 : draws.uniform(0.5, 4);
        // About 5% of steps turn sharply by up to 3 rad; the rest drift gently, which gives both
        // straight runs and circles.
        heading += draws.uniform() < 0.05 ? draws.uniform(-3, 3) : draws.uniform(-0.05, 0.05);
        p.x += speed * std::cos(heading);
        p.y += speed * std::sin(heading);
        p.z += draws.uniform(-0.2, 0.2);
        path.push_back(p);
    }
    return path;
}

TEST(PathTree, SearchesFindWhatAWalkAlongThePathFinds) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Draws draws(seed);
        const std::vector<EcefPosition> path = pathOf(draws, 3000);
        PathTree tree;
        // The tree reads the points through an index accessor rather than holding the vector.
        tree.build(path.size(), [&](std::size_t k) { return path[k]; });
        for (int trial = 0; trial < 200; ++trial) {
            const std::size_t from = draws.below(path.size());
            const std::size_t to = from + draws.below(path.size() - from + 1);
            // Mostly the point before the stretch, as for a run; now and then anywhere on the path.
            const EcefPosition centre = draws.uniform() < 0.5 ? path[from > 0 ? from - 1 : 0] : path[draws.below(path.size())];
            const double radius = draws.uniform(0, 300);
            const std::string what = "seed " + std::to_string(seed) + " [" + std::to_string(from) + ", " +
                                     std::to_string(to) + ") radius " + std::to_string(radius);
            // Returns the first k in [from, to) for which holds is true, or to when none is, which
            // is what each tree search must also return.
            const auto walk = [&](auto holds) {
                std::size_t k = from;
                while (k < to && !holds(k)) ++k;
                return k;
            };
            const auto distance = [&](std::size_t k) { return ecefDistance(path[k], centre); };
            const std::size_t outside = walk([&](std::size_t k) { return distance(k) > radius; });
            const std::size_t inside = walk([&](std::size_t k) { return distance(k) <= radius; });
            // The callback receives the index and the distance from the centre. The bool picks
            // whether the search looks for the first point beyond the radius (false) or within it
            // (true).
            EXPECT_EQ(tree.firstAcross(from, to, centre, radius, false,
                                       [&](std::size_t, double d) { return d > radius; }),
                      outside)
                << what;
            EXPECT_EQ(tree.firstAcross(from, to, centre, radius, true,
                                       [&](std::size_t, double d) { return d <= radius; }),
                      inside)
                << what;
            // The boxes alone, without the hops along the path.
            const double squared = radius * radius;
            // The first callback gets the nearest and farthest squared distances from the centre
            // to a box, and a box is searched only when it returns true. The 1e-9 relative slack
            // keeps rounding in the box distances from skipping a point that lies right on the
            // radius.
            EXPECT_EQ(tree.findFirst(
                          from, to, centre, [&](double, double farthest) { return farthest >= squared * (1 - 1e-9); },
                          [&](std::size_t k) { return distance(k) > radius; }),
                      outside)
                << what;
            EXPECT_EQ(tree.findFirst(
                          from, to, centre, [&](double nearest, double) { return nearest <= squared * (1 + 1e-9); },
                          [&](std::size_t k) { return distance(k) <= radius; }),
                      inside)
                << what;
            // The k >= 1 guard keeps the walk from reading before the path's first point.
            const std::size_t closer =
                walk([&](std::size_t k) { return k >= 1 && distance(k) < distance(k - 1); });
            EXPECT_EQ(tree.firstStepTowards(from, to, centre, 0.0,
                                            [&](std::size_t k) { return distance(k) < distance(k - 1); }),
                      closer)
                << what;
        }
    }
}

}  // namespace
}  // namespace velarun
