#pragma once

#include <cstdint>

#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Selects every file and segment, detects each file's sampling interval and asks how two or
// more files are to be combined. False only when out of memory.
bool DefaultSelection(Session& session, UserInterface& ui);

// Sampling interval (ms) of a segment's points: the most frequent step below 10 s, or the
// smallest step when `preferSmallest` (short segments among several).
std::int32_t detectSegmentInterval(const Session& session, std::size_t segment, bool preferSmallest);
// The same for a segment whose first point is known.
std::int32_t detectSegmentInterval(const Session& session, std::size_t segment, std::size_t first,
                                   bool preferSmallest);

}  // namespace velarun
