#pragma once

#include <span>

#include "velarun/model/BestRun.h"

namespace velarun {

// Inserts a pass row into the gate rows (with its path length beside it): before the first
// empty row or the first strictly slower row (strictly longer time when ranked by time); rows
// after it move down and the last falls off. False when the row does not get in.
bool insertGateRow(std::span<BestRun> rows, std::span<double> paths, const BestRun& row, double path, bool byTime);

// Whether a pass beats the best row so far (always true for an empty table).
bool beatsBestRow(std::span<const BestRun> rows, const BestRun& row, bool byTime);

}  // namespace velarun
