#include "velarun/analysis/runsearch/SortBestSpeeds.h"

#include <algorithm>

namespace velarun {

namespace {

// Empty rows have speed 0 and follow the filled ones, so they count as slower.
bool insertBySpeed(std::span<BestRun> rows, const BestRun& run) {
    if (rows.empty()) return false;
    const auto slower =
        std::find_if(rows.begin(), rows.end(), [&](const BestRun& row) { return row.speed < run.speed; });
    if (slower == rows.end()) return true;
    std::move_backward(slower, rows.end() - 1, rows.end());
    *slower = run;
    return true;
}

}  // namespace

bool SortBestSpeeds(std::span<BestRun> rows, const BestRun& run) { return insertBySpeed(rows, run); }

bool SortBestSpeedsA(std::span<BestRun> rows, const BestRun& run) { return insertBySpeed(rows, run); }

}  // namespace velarun
