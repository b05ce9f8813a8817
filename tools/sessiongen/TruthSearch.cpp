#include <cstddef>

#include "sessiongen/Categories.h"
#include "sessiongen/Truth.h"

// The search for the best run of each category over the ideal samples. A run spans the
// samples a to b: its duration is t[b] - t[a] and its length the path between them.

namespace velarun::sessiongen {
namespace {

// A run reaches a distance when its path is no more than this short of it.
constexpr double kLengthToleranceM = 1e-6;
// A run fills a duration when it is no more than this short of it (as the analysis allows).
constexpr std::int64_t kDurationToleranceMs = 2;
// No 24-hour result from less than an hour of data.
constexpr std::int64_t kMinimumDayDataMs = 3600000;

using Samples = std::vector<TruthSample>;

struct Range {
    std::size_t begin;
    std::size_t end;
};

class Best {
public:
    Best(const Samples& samples, int category) : samples_(samples) { row_.category = category; }

    // Keeps the run a..b when it is strictly faster (so the earliest of equal runs stays).
    void consider(std::size_t a, std::size_t b, double overSeconds = 0.0) {
        const TruthSample& first = samples_[a];
        const TruthSample& last = samples_[b];
        const std::int64_t durationMs = last.timeMs - first.timeMs;
        if (durationMs <= 0) return;
        const double lengthM = last.pathM - first.pathM;
        const double seconds = overSeconds > 0.0 ? overSeconds : static_cast<double>(durationMs) / 1000.0;
        const double speedKmh = lengthM / seconds * 3.6;
        if (row_.found && speedKmh <= row_.speedKmh) return;
        row_ = {row_.category, true, speedKmh, first.timeMs, last.timeMs, durationMs, lengthM};
    }

    void considerPoint(std::size_t k) {
        const TruthSample& sample = samples_[k];
        const double speedKmh = sample.speedMs * 3.6;
        if (row_.found && speedKmh <= row_.speedKmh) return;
        row_ = {row_.category, true, speedKmh, sample.timeMs, sample.timeMs, 0, 0.0};
    }

    const TruthRow& row() const { return row_; }

private:
    const Samples& samples_;
    TruthRow row_;
};

// Stretches of samples without a break.
std::vector<Range> unbrokenRanges(const Samples& samples) {
    std::vector<Range> ranges;
    std::size_t begin = 0;
    for (std::size_t k = 1; k <= samples.size(); ++k) {
        if (k == samples.size() || samples[k].followsBreak) {
            if (k > begin) ranges.push_back({begin, k});
            begin = k;
        }
    }
    return ranges;
}

// For every start the shortest run that reaches the window; `reaches` says whether a..b does.
template <typename Reaches>
void searchWindows(Range range, Best& best, Reaches reaches) {
    std::size_t b = range.begin;
    for (std::size_t a = range.begin; a < range.end; ++a) {
        if (b <= a) b = a + 1;
        while (b < range.end && !reaches(a, b)) ++b;
        if (b >= range.end) return;  // later starts reach no further
        best.consider(a, b);
    }
}

void searchDistance(const Samples& samples, Range range, double lengthM, Best& best) {
    searchWindows(range, best, [&](std::size_t a, std::size_t b) {
        return samples[b].pathM - samples[a].pathM >= lengthM - kLengthToleranceM;
    });
}

void searchDuration(const Samples& samples, Range range, double seconds, Best& best) {
    const auto windowMs = static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
    searchWindows(range, best, [&](std::size_t a, std::size_t b) {
        return samples[b].timeMs - samples[a].timeMs >= windowMs - kDurationToleranceMs;
    });
}

// The day's result is the longest path within 24 hours, always divided by 24 hours, also when
// the data cover less (but at least an hour).
void searchDay(const Samples& samples, Best& best) {
    if (samples.size() < 2 || samples.back().timeMs - samples.front().timeMs < kMinimumDayDataMs) return;
    const std::int64_t windowMs = 86400000;
    const double daySeconds = 86400.0;
    std::size_t b = 0;
    for (std::size_t a = 0; a < samples.size(); ++a) {
        if (b <= a) b = a + 1;
        while (b < samples.size() && samples[b].timeMs - samples[a].timeMs < windowMs - kDurationToleranceMs) ++b;
        if (b >= samples.size()) {
            best.consider(a, samples.size() - 1, daySeconds);
            return;
        }
        best.consider(a, b, daySeconds);
    }
}

// Runs of window/2 to window metres whose path went farther than the radius from its first
// fix and whose last fix is back within the radius of it.
void searchAlpha(const Samples& samples, Range range, double lengthM, double radiusM, Best& best) {
    std::size_t beyondRadius = range.begin;
    for (std::size_t a = range.begin; a < range.end; ++a) {
        const double startPath = samples[a].pathM;
        // Fixes within the radius along the path cannot be farther from the start either.
        if (beyondRadius <= a) beyondRadius = a + 1;
        while (beyondRadius < range.end && samples[beyondRadius].pathM - startPath <= radiusM) ++beyondRadius;
        bool wentFarther = false;
        for (std::size_t k = beyondRadius; k < range.end; ++k) {
            const double travelled = samples[k].pathM - startPath;
            if (travelled > lengthM + kLengthToleranceM) break;
            const double away = distance(samples[a].position, samples[k].position);
            if (away > radiusM) {
                wentFarther = true;
            } else if (wentFarther && travelled > lengthM / 2.0) {
                best.consider(a, k);
            }
        }
    }
}

}  // namespace

std::vector<TruthRow> bestRuns(const Samples& samples, const TruthSettings& settings) {
    const std::vector<Range> ranges = unbrokenRanges(samples);
    const Range everything{0, samples.size()};
    std::vector<TruthRow> rows;
    for (const CategoryInfo& category : kCategories) {
        Best best(samples, category.number);
        double window = category.window;
        if (category.number == kUserLengthCategory) window = settings.userLengthM;
        if (category.number == kUserDurationCategory) window = settings.userDurationS;
        switch (category.kind) {
        case CategoryKind::Maximum:
            for (std::size_t k = 0; k < samples.size(); ++k) best.considerPoint(k);
            break;
        case CategoryKind::Distance:
            for (const Range& range : ranges) searchDistance(samples, range, window, best);
            break;
        case CategoryKind::Duration:
            if (category.number == kDayCategory) {
                searchDay(samples, best);
            } else if (category.spansBreaks) {
                searchDuration(samples, everything, window, best);
            } else {
                for (const Range& range : ranges) searchDuration(samples, range, window, best);
            }
            break;
        case CategoryKind::Alpha:
            for (const Range& range : ranges) searchAlpha(samples, range, window, settings.alphaRadiusM, best);
            break;
        }
        rows.push_back(best.row());
    }
    return rows;
}

}  // namespace velarun::sessiongen
