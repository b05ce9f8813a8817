#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "velarun/analysis/CCruncher.h"
#include "velarun/analysis/runsearch/LargeArrays.h"

namespace velarun {

// Bounding boxes over a path of positions, in a balanced tree of index ranges, so that a search
// along the path passes over whole stretches that lie surely inside or outside a ball, or whose
// steps surely lead away from a point. The boxes only prune; every answer about a single point
// comes from the caller's own exact test.
class PathTree {
public:
    struct Box {
        double low[3];
        double high[3];
    };

    // The path of `count` positions, position j being `positionAt(j)`.
    template <typename PositionAt>
    void build(std::size_t count, PositionAt&& positionAt) {
        positions_.resize(count);
        for (std::size_t j = 0; j < count; ++j) positions_[j] = positionAt(j);
        measurePath();
    }
    // The path of the positions given (taken over).
    void build(LargeArray<EcefPosition>&& positions) {
        positions_ = std::move(positions);
        measurePath();
    }

    std::size_t size() const { return positions_.size(); }
    const EcefPosition& operator[](std::size_t k) const { return positions_[k]; }

    // First k in [from, to) for which `holds(k)` is true, or `to`. Stretches are passed over
    // when `mayHold(nearest, farthest)` is false for the squared distances of their box from
    // `centre` (rounded outwards).
    template <typename MayHold, typename Holds>
    std::size_t findFirst(std::size_t from, std::size_t to, const EcefPosition& centre, MayHold&& mayHold,
                          Holds&& holds) const {
        if (!boxesBuilt_) buildBoxes();
        return search(
            from, to,
            [&](std::size_t node) { return mayHold(nearest(boxes_[node], centre), farthest(boxes_[node], centre)); },
            holds);
    }

    // First k in [from, to) for which `holds(k, distance)` is true, or `to`, where `holds` is
    // true only on one side of the sphere of `radius` around `centre`: within it when `inside`,
    // else outside it (`distance` is ecefDistance of position k and the centre). A position that
    // lies d from the centre leaves its side only after |d - radius| of path, so the search steps
    // over such stretches; where the path keeps close to the sphere it goes on in the tree.
    template <typename Holds>
    std::size_t firstAcross(std::size_t from, std::size_t to, const EcefPosition& centre, double radius, bool inside,
                            Holds&& holds) const {
        to = std::min(to, positions_.size());
        std::size_t k = from;
        for (int hop = 0; hop < kHops && k < to; ++hop) {
            const double distance = ecefDistance(positions_[k], centre);
            if (holds(k, distance)) return k;
            k = pathBeyond(k, std::fabs(distance - radius), to);
        }
        if (k >= to) return to;
        const double low = radius * radius * (1 - kRelativeRoom);
        const double high = radius * radius * (1 + kRelativeRoom);
        return findFirst(
            k, to, centre,
            [&](double nearest, double farthest) { return inside ? nearest <= high : farthest >= low; },
            [&](std::size_t j) { return holds(j, ecefDistance(positions_[j], centre)); });
    }

    // Position k may lie `length` or more from position j (j < k): the path between them is long
    // enough.
    bool mayLieBeyond(std::size_t j, std::size_t k, double length) const;

    // First step k in [from, to) (from position k - 1 to position k) for which `holds(k)` is
    // true, or `to`, passing over the steps that surely lead away from `centre`: their end is
    // farther from it than their beginning by more than rounding and `slack` (metres by which
    // the positions may lie off the caller's own) can change.
    template <typename Holds>
    std::size_t firstStepTowards(std::size_t from, std::size_t to, const EcefPosition& centre, double slack,
                                 Holds&& holds) const {
        if (!stepBoxesBuilt_) buildStepBoxes();
        return search(std::max<std::size_t>(from, 1), to,
                      [&](std::size_t node) { return !stepsLeadAway(stepBoxes_[node], centre, slack); },
                      [&](std::size_t k) {
                          return !stepLeadsAway(k, centre, slack) && holds(k);
                      });
    }

private:
    static constexpr std::size_t kLeaf = 8;
    // Hops along the path before a search goes on in the tree.
    static constexpr int kHops = 24;
    // Relative room for the rounding of squared distances and dot products of differences, far
    // above what a few roundings of each term can do.
    static constexpr double kRelativeRoom = 1e-9;

    // The first position after k that may lie `length` or more of path beyond k, or `to`.
    std::size_t pathBeyond(std::size_t k, double length, std::size_t to) const;

    struct StepBox {
        Box midpoints;       // of its steps' midpoints: its positions and the one before
        Box steps;           // of its step vectors
        double longest = 0;  // longest step
    };

    void measurePath();
    // The boxes are built when a search first needs them: most searches never do.
    void buildBoxes() const;
    void buildStepBoxes() const;
    static double nearest(const Box& box, const EcefPosition& c);
    static double farthest(const Box& box, const EcefPosition& c);
    bool stepsLeadAway(const StepBox& node, const EcefPosition& c, double slack) const;
    bool stepLeadsAway(std::size_t k, const EcefPosition& c, double slack) const;

    // Visits, in index order, the nodes (in heap order, root 1, leaves from leafCount_) that meet
    // [from, to) and that `mayHold(node)` keeps, down to the positions; the first k of a kept
    // leaf with `holds(k)` ends the search.
    template <typename MayHold, typename Holds>
    std::size_t search(std::size_t from, std::size_t to, MayHold&& mayHold, Holds&& holds) const {
        to = std::min(to, positions_.size());
        if (from >= to) return to;
        struct Pending {
            std::size_t node;
            std::size_t first;
            std::size_t width;  // positions the node covers
        };
        Pending stack[96];
        std::size_t depth = 0;
        stack[depth++] = {1, 0, leafCount_ * kLeaf};
        while (depth > 0) {
            const Pending p = stack[--depth];
            if (p.first >= to || p.first + p.width <= from || !mayHold(p.node)) continue;
            if (p.node >= leafCount_) {
                const std::size_t end = std::min(p.first + p.width, to);
                for (std::size_t k = std::max(p.first, from); k < end; ++k)
                    if (holds(k)) return k;
                continue;
            }
            const std::size_t half = p.width / 2;
            stack[depth++] = {2 * p.node + 1, p.first + half, half};
            stack[depth++] = {2 * p.node, p.first, half};
        }
        return to;
    }

    LargeArray<EcefPosition> positions_;
    LargeArray<double> along_;  // path length from the first position, summed without drift
    std::size_t leafCount_ = 1;  // a power of two
    mutable bool boxesBuilt_ = false;
    mutable bool stepBoxesBuilt_ = false;
    mutable LargeArray<Box> boxes_;  // of each node's positions
    mutable LargeArray<StepBox> stepBoxes_;
};

}  // namespace velarun
