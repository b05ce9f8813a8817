/*
 * Holds the out-of-line parts of PathTree. Each build ends in measurePath, which picks the leaf
 * count, sums the path length along_ with compensation and marks both box trees unbuilt; a search
 * builds a tree the first time it needs it. Each leaf box covers kLeaf consecutive positions, and
 * each inner node in heap order covers its two children. nearest and farthest bound squared
 * distances from a centre, rounded outwards so that pruning errs towards keeping a stretch.
 * stepsLeadAway and stepLeadsAway tell whether squared distance surely grows over steps.
 * mayLieBeyond and pathBeyond bound by path length how far a position can lie.
 */
#include "velarun/analysis/runsearch/PathTree.h"

#include <cmath>
#include <limits>

namespace velarun {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kRelativeRoom = 1e-9;
constexpr double kAbsoluteRoom = 1e-12;
// Room for the path lengths: rounding of each chord and of their sums.
constexpr double kPathRoom = 1e-6;

double coordinate(const EcefPosition& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

void widen(double low[3], double high[3], const double value[3]) {
    for (int a = 0; a < 3; ++a) {
        low[a] = std::min(low[a], value[a]);
        high[a] = std::max(high[a], value[a]);
    }
}

bool empty(const double low[3], const double high[3]) { return !(low[0] <= high[0]); }

// Room for rounding and for positions that lie up to `slack` off, in a quantity of the size of
// (scale)^2 made from differences of positions.
double room(double scale, double slack) {
    // Worked number: scale 100 m and slack 0.5 m give 1e-5 + 300 + 1 + 1e-12, about 301, so the
    // slack terms outweigh the rounding term.
    return kRelativeRoom * scale * scale + 6 * slack * scale + 4 * slack * slack + kAbsoluteRoom;
}

}  // namespace

void PathTree::measurePath() {
    const std::size_t n = positions_.size();
    leafCount_ = 1;
    while (leafCount_ * kLeaf < n) leafCount_ *= 2;
    // The boxes describe the old positions, so they must be built again when a search next needs
    // them.
    boxesBuilt_ = stepBoxesBuilt_ = false;
    along_.resize(n);
    double sum = 0.0;
    double carry = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        // Position 0 has no chord, so along_[0] is 0 and along_ never decreases.
        const double chord = k == 0 ? 0.0 : ecefDistance(positions_[k], positions_[k - 1]);
        // Compensated: the sums of a long session stay exact to far below a millimetre.
        const double next = sum + chord;
        // Collects the rounding lost by each addition, worked out from whichever operand is larger
        // in magnitude. It is added back only in along_, so sum runs on uncorrected.
        carry += std::fabs(sum) >= chord ? (sum - next) + chord : (chord - next) + sum;
        sum = next;
        along_[k] = sum + carry;
    }
}

namespace {

PathTree::Box emptyBox() {
    PathTree::Box box;
    for (int a = 0; a < 3; ++a) {
        box.low[a] = kInfinity;
        box.high[a] = -kInfinity;
    }
    return box;
}

void widen(PathTree::Box& box, const PathTree::Box& part) {
    widen(box.low, box.high, part.low);
    widen(box.low, box.high, part.high);
}

}  // namespace

void PathTree::buildBoxes() const {
    const std::size_t n = positions_.size();
    // Heap layout: node 1 is the root, node k has children 2k and 2k + 1, and leaves sit at
    // leafCount_ .. 2 * leafCount_ - 1. A leaf with no positions keeps the empty box of +inf low
    // and -inf high.
    boxes_.assign(2 * leafCount_, emptyBox());
    for (std::size_t k = 0; k < n; ++k) {
        const double p[3] = {positions_[k].x, positions_[k].y, positions_[k].z};
        Box& leaf = boxes_[leafCount_ + k / kLeaf];
        widen(leaf.low, leaf.high, p);
    }
    // Counts down from leafCount_ - 1 to 1, so both children of a node are finished before the
    // node is widened by them.
    for (std::size_t k = leafCount_; k-- > 1;) {
        widen(boxes_[k], boxes_[2 * k]);
        widen(boxes_[k], boxes_[2 * k + 1]);
    }
    boxesBuilt_ = true;
}

void PathTree::buildStepBoxes() const {
    const std::size_t n = positions_.size();
    stepBoxes_.assign(2 * leafCount_, StepBox{emptyBox(), emptyBox(), 0.0});
    for (std::size_t k = 0; k < n; ++k) {
        StepBox& leaf = stepBoxes_[leafCount_ + k / kLeaf];
        const double p[3] = {positions_[k].x, positions_[k].y, positions_[k].z};
        widen(leaf.midpoints.low, leaf.midpoints.high, p);
        // Position 0 starts no step, but its point still widens the midpoints box.
        if (k == 0) continue;
        const double q[3] = {positions_[k - 1].x, positions_[k - 1].y, positions_[k - 1].z};
        // Both ends of each step are in the box, and a box is convex, so the step's midpoint lies
        // inside it.
        widen(leaf.midpoints.low, leaf.midpoints.high, q);
        const double step[3] = {p[0] - q[0], p[1] - q[1], p[2] - q[2]};
        widen(leaf.steps.low, leaf.steps.high, step);
        leaf.longest = std::max(leaf.longest, std::sqrt(step[0] * step[0] + step[1] * step[1] + step[2] * step[2]));
    }
    for (std::size_t k = leafCount_; k-- > 1;) {
        StepBox& node = stepBoxes_[k];
        for (const StepBox* child : {&stepBoxes_[2 * k], &stepBoxes_[2 * k + 1]}) {
            widen(node.midpoints, child->midpoints);
            widen(node.steps, child->steps);
            node.longest = std::max(node.longest, child->longest);
        }
    }
    stepBoxesBuilt_ = true;
}

double PathTree::nearest(const Box& box, const EcefPosition& c) {
    // An empty box reports +inf as its nearest squared distance, so a search for positions inside
    // a ball drops it.
    if (empty(box.low, box.high)) return kInfinity;
    double sum = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double x = coordinate(c, a);
        const double gap = std::max({box.low[a] - x, x - box.high[a], 0.0});
        sum += gap * gap;
    }
    // Scaling down rounds the lower bound towards keeping the box.
    return sum * (1 - kRelativeRoom);
}

double PathTree::farthest(const Box& box, const EcefPosition& c) {
    if (empty(box.low, box.high)) return -kInfinity;
    double sum = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double x = coordinate(c, a);
        // On each axis the farther face gives the reach, so the sum is the squared distance to the
        // box's farthest corner.
        const double reach = std::max(std::fabs(box.low[a] - x), std::fabs(box.high[a] - x));
        sum += reach * reach;
    }
    return sum * (1 + kRelativeRoom) + kAbsoluteRoom;
}

// |P(k) - c|^2 - |P(k-1) - c|^2 = 2 d.(m - c) for the step d and its midpoint m. Written with
// the centre g of the midpoints' box: d.(m - c) = d.(g - c) + d.(m - g) >= min over the box of
// step vectors of d.(g - c) - longest step * half diagonal of the midpoints' box.
bool PathTree::stepsLeadAway(const StepBox& node, const EcefPosition& c, double slack) const {
    // A node without steps, such as one holding only position 0, has nothing to test, so it counts
    // as leading away and is skipped.
    if (empty(node.steps.low, node.steps.high)) return true;
    double towardsCentre = 0.0;
    double halfDiagonal = 0.0;
    double lowest = 0.0;
    for (int a = 0; a < 3; ++a) {
        const double middle = (node.midpoints.low[a] + node.midpoints.high[a]) / 2;
        const double g = middle - coordinate(c, a);
        const double half = (node.midpoints.high[a] - node.midpoints.low[a]) / 2;
        towardsCentre += g * g;
        halfDiagonal += half * half;
        // d.g is linear in each coordinate of d, so its minimum over the step box lies at one end
        // of each axis.
        lowest += std::min(node.steps.low[a] * g, node.steps.high[a] * g);
    }
    halfDiagonal = std::sqrt(halfDiagonal) * (1 + kRelativeRoom);
    // By Cauchy–Schwarz, |d.(m - g)| is at most the longest step times the half diagonal.
    lowest -= node.longest * halfDiagonal;
    const double scale = std::sqrt(towardsCentre) + halfDiagonal + node.longest;
    // True only when the lower bound of d.(m - c) is above the room. Then the squared distance
    // grows over every step in the node, even with positions off by up to slack.
    return lowest > room(scale, slack);
}

bool PathTree::stepLeadsAway(std::size_t k, const EcefPosition& c, double slack) const {
    const EcefPosition& p = positions_[k];
    const EcefPosition& q = positions_[k - 1];
    const double d[3] = {p.x - q.x, p.y - q.y, p.z - q.z};
    // This is the step's midpoint minus the centre, so away is d.(m - c) computed exactly for this
    // one step.
    const double fromCentre[3] = {q.x - c.x + d[0] / 2, q.y - c.y + d[1] / 2, q.z - c.z + d[2] / 2};
    const double away = d[0] * fromCentre[0] + d[1] * fromCentre[1] + d[2] * fromCentre[2];
    const double scale = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) +
                         std::sqrt(fromCentre[0] * fromCentre[0] + fromCentre[1] * fromCentre[1] +
                                   fromCentre[2] * fromCentre[2]);
    return away > room(scale, slack);
}

}  // namespace velarun

namespace velarun {

// A straight line is the shortest path: a position less than `length` of path beyond k lies
// less than `length` from position k.
bool PathTree::mayLieBeyond(std::size_t j, std::size_t k, double length) const {
    // Lowers the required length by relative room, kPathRoom and a share of along_[k], so the test
    // errs towards true. Example: along 0 and 99.9999995 with length 100 need about 99.9999988,
    // which gives true.
    return along_[k] - along_[j] >= length * (1 - kRelativeRoom) - kPathRoom - kRelativeRoom * along_[k];
}

std::size_t PathTree::pathBeyond(std::size_t k, double length, std::size_t to) const {
    const double need = length * (1 - kRelativeRoom) - kPathRoom - kRelativeRoom * along_[k];
    const double target = along_[k] + need;
    // A need that is not positive or is NaN, a stop at or before k + 1, or a next position that
    // already reaches the target all give k + 1.
    if (!(need > 0.0) || k + 1 >= to || along_[k + 1] >= target) return k + 1;
    // Gallop, then halve.
    std::size_t low = k + 1;
    std::size_t step = 1;
    std::size_t high = low + step;
    // Keeps along_[low] < target and doubles the step until high reaches to or a point that meets
    // the target.
    while (high < to && along_[high] < target) {
        low = high;
        step *= 2;
        high = low + step;
    }
    high = std::min(high, to);
    // Halves (low, high] down to the first index whose along_ reaches the target, or to if none
    // does.
    while (low + 1 < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (along_[middle] < target) low = middle;
        else high = middle;
    }
    return high;
}

}  // namespace velarun
