#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "velarun/model/FileDataFlags.h"
#include "velarun/model/SatelliteStore.h"
#include "velarun/model/Session.h"
#include "velarun/model/TrackPoint.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// What the document knows of all its points; the writers leave out what is not there.
struct ExportDocumentFlags {
    bool hasVdop = false;
    bool hasPdop = false;
    bool hasSpeedAccuracy = false;
    bool hasVerticalSpeedAccuracy = false;
    bool hasCourseAccuracy = false;
};

// Everything the track export reads, taken from a session by the caller. After a device
// download the caller passes other flags (see trackExportInput).
struct TrackExportInput {
    std::span<const TrackPoint> points;
    const SatelliteStore* satellites = nullptr;
    std::vector<int> segmentPointCounts;
    std::vector<int> selectedSegments;  // written in this order
    // Per segment, the flags of the file its points were read from; nothing when unknown.
    std::vector<std::optional<FileDataFlags>> segmentFileFlags;
    ExportDocumentFlags flags;
    std::int64_t startLimit = 0;  // seconds; 0 = none
    std::int64_t stopLimit = 0;
    DeviceIdentity identity;
    std::int32_t intervalMs = 0;  // the logging interval of the first file
    std::uint32_t unitNumber = 0;  // of a receiver just downloaded; 0 = none
    bool offerTimeLimits = true;   // false after a device download
    bool gpxFirst = false;         // GPX heads the type list (after a Garmin download)
    std::vector<std::string> sourcePaths;  // the files the points were read from: never written over
};

// The input of the "Save Trackpoints" command: the document as it stands.
TrackExportInput trackExportInput(const Session& session);

// The track formats, numbered as the entries of the save dialog's type list (without gpxFirst).
enum class TrackFormat { Sbp = 1, Gpx, Nmea, Csv, Dat, Xml, AllFiles };

// Asks for a file and its type, optionally for the time range, and writes the selected segments
// in the chosen format. True when a file was written; every failure but a failed write of a text
// format is reported to the person. A failed write leaves an existing file of that name as it
// was; its errno goes into `writeError` when given.
bool SaveTrackpoints(const TrackExportInput& input, UserInterface& ui, int* writeError = nullptr);

}  // namespace velarun
