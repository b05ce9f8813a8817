#pragma once

#include <cstdint>
#include <string>

namespace velarun {

// Name of a segment from the times of its first and last point: the start as date and time,
// then the end clock time alone when both lie on the same UTC day, else the end date and time,
// then the point count.
std::string segmentName(std::int64_t firstMs, std::int64_t lastMs, int pointCount);

// The same with the start seconds printed from a value with fraction ("%02.0f"), as the GPX
// reader names its segments from the seconds of the first point's time text.
std::string segmentNameWithStartSeconds(std::int64_t firstMs, double firstSeconds, std::int64_t lastMs,
                                        int pointCount);

}  // namespace velarun
