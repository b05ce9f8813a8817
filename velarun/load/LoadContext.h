#pragma once

#include <cstdint>
#include <string>

#include "libs/input/InputFile.h"
#include "velarun/load/FixWorkspace.h"
#include "velarun/model/FileDataFlags.h"
#include "velarun/model/Session.h"
#include "velarun/model/SourceFormat.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

inline constexpr std::size_t kPointGrowth = 100000;

// The loader's state while files are read, and the one place where fixes become points.
// Readers fill `fix` and call commitFix(); readers of whole documents write points themselves
// through currentRecord()/advancePoint() and close their own segments.
class LoadContext {
public:
    LoadContext(Session& session, UserInterface& ui) : session_(session), ui_(ui) {}

    Session& session() { return session_; }
    UserInterface& ui() { return ui_; }
    void showMessage(const std::string& text) { ui_.showMessage(text); }

    FixWorkspace fix;
    int pointsInSegment = 0;
    std::string description;  // text of the current file's TrackInfo; not cleared between files
    bool datumIsWgs84 = true;
    // Set when the point array could not grow: every reader stops.
    bool stopReading = false;

    // Elements of a GPX file that were opened and never closed; the loader reports each.
    struct OpenGpxElements {
        bool gpx = false;
        bool track = false;
        bool trackSegment = false;
        bool trackPoint = false;
    } openGpxElements;

    // Where reading stands, for the progress display: the file being read (null for readers of
    // whole documents, which report per file only), the bytes of the files before it and of all.
    void setReadProgress(InputFile* file, std::int64_t bytesBefore, std::int64_t bytesTotal);

    // Prepares for file `fileIndex` read as `format`: clears the workspace and the segment.
    void startFile(int fileIndex, SourceFormat format);
    int fileIndex() const { return fileIndex_; }
    SourceFormat format() const { return format_; }
    FileDataFlags& fileFlags() { return session_.fileFlags[static_cast<std::size_t>(fileIndex_)]; }
    // 1 when exactly two files are loaded and the second is being read, else 0: the unit whose
    // firmware and serial number a file's metadata fills.
    int identityUnit() const;

    // The record at index pointCount, where the next point is written.
    TrackPoint& currentRecord() { return session_.points[session_.points.size()]; }
    // Commits the workspace fix (its rmcMask must be non-zero) as the next point.
    void commitFix();
    // Commits a record a reader wrote directly at currentRecord(), splitting at long gaps.
    void commitDirectRecord();
    // Moves past the current record (pointCount + 1, pointsInSegment + 1), growing the array
    // when it is full. False (and stopReading) when it cannot grow.
    bool advancePoint();

    // Closes a segment of `count` points that ends just before point index `end`, names it and
    // appends it with track info `trackInfo`.
    void closeSegment(std::size_t end, int count, int trackInfo);
    // Closes the current segment (pointsInSegment points ending at pointCount) for the track
    // info the loader appends at the end of this file.
    void closeCurrentSegment();
    // Closes the current segment under a name the format itself gives it; the segment then
    // holds no point any more, so the loader adds no segment of its own for these points.
    void closeCurrentSegmentNamed(std::string name);

private:
    std::int64_t fixTimeMs() const;
    void copyFixInto(TrackPoint& point);
    void copySatellites(TrackPoint& point);
    bool fixSlotsEqual(const SatelliteSlots& shared, bool usedList, bool inView) const;
    int leadingUsedPrns() const;
    void storeSatellites(TrackPoint& point, const SatelliteSlots& slots);
    int fixScore(const TrackPoint& point) const;
    void splitAtLongGap(const TrackPoint& point);
    // Every few thousand points: shows how far reading is and stops it when the person asked.
    void reportReadProgress();

    Session& session_;
    UserInterface& ui_;
    int fileIndex_ = 0;
    SourceFormat format_ = SourceFormat::Gpx;
    InputFile* progressFile_ = nullptr;
    std::int64_t bytesBefore_ = 0;
    std::int64_t bytesTotal_ = 0;
};

}  // namespace velarun
