#pragma once

#include <span>

#include "velarun/model/BestRun.h"

namespace velarun {

// Inserts a taken run into the best runs of one segment, before the first strictly slower
// row; the slowest row falls off a full list. False for an empty list (a programming error).
bool SortBestSpeeds(std::span<BestRun> rows, const BestRun& run);

// Inserts a row of a segment's list into the document's table of its category, the same way.
bool SortBestSpeedsA(std::span<BestRun> rows, const BestRun& run);

}  // namespace velarun
