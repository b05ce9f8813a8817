/*
 * Keeps a fixed-length table of best gate passes in rank order, with a parallel array of path
 * lengths moved in step with it; a row is placed by speed, or by time stored in its length field.
 */
#include "velarun/analysis/gates/GateTable.h"

#include <algorithm>

namespace velarun {

namespace {

// Rows ranked by time keep the pass time in seconds in their length field.
bool before(const BestRun& row, const BestRun& other, bool byTime) {
    return byTime ? row.length < other.length : row.speed > other.speed;
}

}  // namespace

bool insertGateRow(std::span<BestRun> rows, std::span<double> paths, const BestRun& row, double path, bool byTime) {
    std::size_t at = 0;
    while (at < rows.size() && !rows[at].empty() && !before(row, rows[at], byTime)) ++at;
    if (at >= rows.size()) return false;
    std::move_backward(rows.begin() + static_cast<std::ptrdiff_t>(at), rows.end() - 1, rows.end());
    // The paths span must hold at least as many entries as rows, since it is shifted over
    // rows.size() slots.
    std::move_backward(paths.begin() + static_cast<std::ptrdiff_t>(at),
                       paths.begin() + static_cast<std::ptrdiff_t>(rows.size()) - 1,
                       paths.begin() + static_cast<std::ptrdiff_t>(rows.size()));
    rows[at] = row;
    paths[at] = path;
    return true;
}

bool beatsBestRow(std::span<const BestRun> rows, const BestRun& row, bool byTime) {
    return rows.empty() || rows.front().empty() || before(row, rows.front(), byTime);
}

}  // namespace velarun
