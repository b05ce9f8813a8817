#pragma once

#include <memory>
#include <string>

#include "libs/text/OutputFile.h"
#include "velarun/export/TrackExport.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// One point as the writers see it.
struct WrittenPoint {
    const TrackPoint& point;
    const SatelliteSlots* satellites;  // nothing when the point carries none
    bool firstStoredOfSegment;         // the segment's first point in the array
    bool firstWrittenOfSegment;        // the first point of the segment this export writes
};

// What every writer may read besides the points.
struct WriterContext {
    const TrackExportInput& input;
    std::string path;
    UserInterface& ui;
};

// A writer of one track format, driven over the selected segments in order, writing into an
// open file.
class TrackWriter {
public:
    virtual ~TrackWriter() = default;
    // False ends the export (after the writer reported why).
    virtual bool begin() { return true; }
    // `file` are the flags of the file the segment comes from, nothing when unknown.
    virtual void beginSegment(const FileDataFlags* file) { (void)file; }
    // False skips the rest of the segment.
    virtual bool write(const WrittenPoint& point) = 0;
    virtual void endSegment() {}
    // False when the file could not be completed (not reported, as the format never did).
    virtual bool end() { return true; }
};

// The writer of a format; nothing for "All Files".
std::unique_ptr<TrackWriter> makeTrackWriter(TrackFormat format, const WriterContext& context, OutputFile& file);

std::unique_ptr<TrackWriter> makeGpxWriter(const WriterContext& context, OutputFile& file);
std::unique_ptr<TrackWriter> makeSbpWriter(const WriterContext& context, OutputFile& file);
std::unique_ptr<TrackWriter> makeNmeaWriter(const WriterContext& context, OutputFile& file);
std::unique_ptr<TrackWriter> makeCsvWriter(const WriterContext& context, OutputFile& file);
std::unique_ptr<TrackWriter> makeDatWriter(const WriterContext& context, OutputFile& file);
std::unique_ptr<TrackWriter> makeXmlWriter(const WriterContext& context, OutputFile& file);

}  // namespace velarun
