/*
 * Fits a natural cubic spline through the point speeds, taken as equally spaced, and uses its
 * second derivatives to integrate a mean speed. SplineMeanSpeed calls SplineSecondDerivatives and
 * returns 0 when that fails.
 */
#include <new>

#include "velarun/analysis/CCruncher.h"

namespace velarun {

// Tridiagonal solve of M(i-1) + 4 M(i) + M(i+1) = 6 (v(i+1) - 2 v(i) + v(i-1)) with the
// natural end conditions M0 = Mn = 0.
bool CCruncher::SplineSecondDerivatives(std::span<const TrackPoint> points,
                                        std::vector<double>& secondDerivatives) const {
    // The system needs at least two interior unknowns.
    if (points.size() < 4) return false;  // n = size - 1 must exceed 2
    const std::size_t n = points.size() - 1;
    try {
        // All allocations happen inside the try, so a failed allocation returns false. Index 0 of
        // the work arrays is never used.
        std::vector<double> delta(n);
        std::vector<double> diagonal(n);
        std::vector<double> rhs(n);
        for (std::size_t i = 0; i < n; ++i) delta[i] = points[i + 1].speed - points[i].speed;
        diagonal[1] = 4.0;
        rhs[1] = 6.0 * (delta[1] - delta[0]);
        for (std::size_t j = 2; j < n; ++j) {
            // Forward elimination of the tridiagonal system; the off-diagonal entries are all 1.
            diagonal[j] = 4.0 - 1.0 / diagonal[j - 1];
            rhs[j] = 6.0 * (delta[j] - delta[j - 1]) - rhs[j - 1] / diagonal[j - 1];
        }
        secondDerivatives.assign(n + 1, 0.0);
        // Back substitution from n − 1 down to 1; the ends stay 0.
        for (std::size_t j = n - 1; j >= 1; --j)
            secondDerivatives[j] = (rhs[j] - secondDerivatives[j + 1]) / diagonal[j];
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

double CCruncher::SplineMeanSpeed(std::span<const TrackPoint> points) const {
    std::vector<double> m;
    if (!SplineSecondDerivatives(points, m)) return 0.0;
    const std::size_t n = points.size() - 1;
    double sumSpeeds = 0.0;
    double sumSecond = 0.0;
    for (std::size_t i = 0; i <= n; ++i) {
        sumSpeeds += points[i].speed;
        sumSecond += m[i];
    }
    // This is the trapezoid sum minus its spline correction of the second-derivative trapezoid sum
    // over 12, divided by n steps. For example, speeds 10, 10, 10, 10 give (40 − 10 − 0)/3 = 10.
    return (sumSpeeds - (points[0].speed + points[n].speed) / 2 - (sumSecond - (m[0] + m[n]) / 2) / 12) /
           static_cast<double>(n);
}

}  // namespace velarun
