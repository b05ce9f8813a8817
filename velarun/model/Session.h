#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "velarun/model/AnalysisResults.h"
#include "velarun/model/AnalysisSettings.h"
#include "velarun/model/BackgroundImage.h"
#include "velarun/model/FileDataFlags.h"
#include "velarun/model/GateSetup.h"
#include "velarun/model/PointArray.h"
#include "velarun/model/SatelliteStore.h"
#include "velarun/model/SourceFormat.h"
#include "velarun/model/TrackStructure.h"
#include "velarun/model/Waypoint.h"

namespace velarun {

inline constexpr const char* kUnknownIdentity = "unknown";
// Identity strings and names are cut to this many characters.
inline constexpr std::size_t kMaxNameLength = 259;

// Identity of the logger(s) the files came from; index 0 is unit 1, index 1 unit 2.
struct DeviceIdentity {
    std::string userName = kUnknownIdentity;
    std::string deviceName = kUnknownIdentity;
    std::array<std::string, 2> firmware{kUnknownIdentity, kUnknownIdentity};
    std::array<std::string, 2> serialNo{kUnknownIdentity, kUnknownIdentity};
};

// Display switches of the main view that loading may change.
struct ViewSwitches {
    bool tracks = true;
    bool sats = true;
};

// Grid of the track plot; the analysis picks the spacing from the extent while autoGrid is on.
struct PlotGrid {
    bool autoGrid = true;
    double gridSpacing = 500.0;  // metres
};

// The contents of one document: loaded files, their tracks and segments and one flat point
// array, plus the selection, limits and the settings the analysis reads.
struct Session {
    std::vector<std::string> filePaths;
    int fileCount = 0;
    std::vector<TrackInfo> trackInfos;
    std::vector<TrackSegment> segments;
    std::vector<int> selectedFiles;
    std::vector<int> selectedSegments;
    PointArray points;
    SatelliteStore satellites;
    std::vector<int> markedPoints;
    std::vector<std::int32_t> sampleIntervalMs;  // per file
    std::vector<FileDataFlags> fileFlags;        // per file
    std::vector<SourceFormat> fileFormats;       // per file: the format it was read as
    SourceFormat format = SourceFormat::Gpx;     // of the last file read

    bool hasVdop = false;
    bool hasPdop = false;
    bool hasSpeedAccuracy = false;
    bool hasVerticalSpeedAccuracy = false;
    bool hasCourseAccuracy = false;
    bool uBloxSource = false;
    bool averageTwoUnits = false;

    DeviceIdentity identity;
    int timezoneHours = 0;
    std::int64_t startLimit = 0;  // seconds; 0 = none
    std::int64_t stopLimit = 0;
    std::string timeLimitText = "no timelimits";
    int splitHours = 0;
    int minSpeedKnots = 3;

    AnalysisSettings analysis;
    AnalysisResults results;
    GateSetup gates;
    ViewSwitches view;
    PlotGrid plotGrid;
    // Reference data under the track; loading tracks keeps them.
    std::vector<Waypoint> waypoints;
    BackgroundImage background;

    std::size_t pointCount() const { return points.size(); }
    // Index of the first point of segment `segment`.
    std::size_t segmentStart(std::size_t segment) const;
    // The file a point was read from (-1 when the index lies outside every segment).
    int sourceFileOfPoint(std::size_t pointIndex) const;
    // The document's file of a segment: the file of its track info (file 0 for every segment
    // once the files were concatenated); -1 when unknown.
    int fileOfSegment(std::size_t segment) const;
    // Both limits set and the time (ms) inside them, or no limits set.
    bool insideTimeLimits(std::int64_t timeMs) const;
};

// Frees everything the loader built and resets the counts. The file paths, the settings and
// the identity strings stay.
void ReleaseSession(Session& session);

}  // namespace velarun
