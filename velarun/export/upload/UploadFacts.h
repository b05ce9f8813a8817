#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "velarun/model/Session.h"

namespace velarun {

// Points [first, end) of the point array.
struct PointRange {
    std::size_t first = 0;
    std::size_t end = 0;
};

// Two loggers carried together and averaged: decided with the user's own speed source, before
// the upload switches it.
bool twoDeviceMode(const Session& session);

// Whether any loaded file carries device speeds.
bool anyFileHasDeviceSpeed(const Session& session);

// The sampling interval of the first file (an unknown interval counts as 1 s).
std::int32_t firstFileIntervalMs(const Session& session);

// Whether the last analysis used any point of the selected segments.
bool anyPointUsed(const Session& session);

// The start of the session: the first point after a segment's first point that the analysis
// processed, over the selected segments of at least 3 points; 0 when there is none.
std::int64_t sessionStartTimeMs(const Session& session);

// The range the point lists of the whole session come from: the last selected segment of at
// least 3 points (with two loggers the second logger's), from its second point to its end.
std::optional<PointRange> analysedRange(const Session& session);

}  // namespace velarun
