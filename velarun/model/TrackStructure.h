#pragma once

#include <string>

namespace velarun {

// One named track of a loaded file.
struct TrackInfo {
    int fileIndex = 0;
    std::string text;
};

// A contiguous run of points; the first point of segment k follows the last of segment k-1.
struct TrackSegment {
    std::string name;
    int trackInfo = 0;
    int pointCount = 0;
    // The file the points were read from. Unlike TrackInfo::fileIndex it stays put when files
    // are concatenated, so per-file properties of a point can always be found.
    int sourceFile = 0;
};

}  // namespace velarun
