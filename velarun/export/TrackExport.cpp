/*
 * Builds a TrackExportInput from a session and saves its selected segments through one
 * TrackWriter. SaveTrackpoints asks for the file and type, maps the dialog entry to a TrackFormat,
 * opens the OutputFile and drives the writer: begin, then for each segment beginSegment, write for
 * each point and endSegment, then end. The file replaces the target only when commit follows a
 * successful end.
 */
#include "velarun/export/TrackExport.h"

#include <cerrno>
#include <string>
#include <utility>

#include "velarun/export/ExportTexts.h"
#include "velarun/export/FileTypes.h"
#include "libs/text/OutputFile.h"
#include "velarun/export/SameFile.h"
#include "velarun/export/SegmentRanges.h"
#include "velarun/export/TrackWriter.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace texts = export_texts;

namespace {

// With gpxFirst the first two entries trade places, and chosenFormat undoes the same swap.
std::vector<FileType> trackTypes(bool gpxFirst) {
    std::vector<FileType> types = fileTypes(texts::kTrackTypes);
    if (gpxFirst) std::swap(types[0], types[1]);
    return types;
}

// The format of the chosen entry (0-based), whatever the extension of the typed name.
std::optional<TrackFormat> chosenFormat(int typeIndex, bool gpxFirst) {
    // Entries count from 1 as TrackFormat does; with gpxFirst, index 0 gives entry 1, which is
    // swapped to 2 (Gpx), and index 1 gives Sbp.
    int entry = typeIndex + 1;
    if (gpxFirst && (entry == 1 || entry == 2)) entry = 3 - entry;
    if (entry < static_cast<int>(TrackFormat::Sbp) || entry > static_cast<int>(TrackFormat::AllFiles))
        return std::nullopt;
    return static_cast<TrackFormat>(entry);
}

const SatelliteSlots* satellitesOf(const TrackPoint& point, const SatelliteStore* store) {
    // Reference 0 means the point has no satellites; references from 1 up to the store's size are
    // passed to at, and larger ones give nothing.
    if (store == nullptr || point.satelliteRef == 0 || point.satelliteRef > store->size()) return nullptr;
    return &store->at(point.satelliteRef);
}

// Runs the writer over the selected segments in list order, each over its points in stored
// order; with `limited`, points outside the time limits are passed over.
void writeSegments(const TrackExportInput& input, TrackWriter& writer, bool limited) {
    // Ranges are clipped to the point array, so counts that run past it write only the points that
    // exist.
    const SegmentRanges ranges(input.segmentPointCounts, input.points.size());
    for (int segment : input.selectedSegments) {
        if (!ranges.has(segment)) continue;
        const SegmentRanges::Range range = ranges.of(segment);
        const auto s = static_cast<std::size_t>(segment);
        const auto& flags = s < input.segmentFileFlags.size() ? input.segmentFileFlags[s] : std::nullopt;
        writer.beginSegment(flags ? &*flags : nullptr);
        bool firstWritten = true;
        for (std::size_t i = range.first; i < range.end; ++i) {
            const TrackPoint& point = input.points[i];
            // Limits are in seconds and point times in milliseconds, with both ends inclusive:
            // startLimit 100 admits a point at 100000 ms.
            if (limited && !(input.startLimit * 1000 <= point.timeMs && point.timeMs <= input.stopLimit * 1000))
                continue;
            // firstStoredOfSegment stays false for every point when the limits skip the segment's
            // first stored point. A false from write ends only this segment: endSegment still runs
            // and the next segment follows.
            if (!writer.write({point, satellitesOf(point, input.satellites), i == range.first, firstWritten})) break;
            firstWritten = false;
        }
        writer.endSegment();
    }
}

}  // namespace

TrackExportInput trackExportInput(const Session& session) {
    TrackExportInput input;
    input.points = session.points.all();
    // The store is held by address, so the session must outlive the input.
    input.satellites = &session.satellites;
    input.segmentPointCounts = segmentPointCounts(session);
    for (const TrackSegment& segment : session.segments) {
        // The file the points came from, also after concatenation made every track file 0.
        const auto file = static_cast<std::size_t>(segment.sourceFile);
        input.segmentFileFlags.push_back(segment.sourceFile >= 0 && file < session.fileFlags.size()
                                             ? std::optional(session.fileFlags[file])
                                             : std::nullopt);
    }
    input.selectedSegments = session.selectedSegments;
    input.flags = {session.hasVdop, session.hasPdop, session.hasSpeedAccuracy, session.hasVerticalSpeedAccuracy,
                   session.hasCourseAccuracy};
    input.startLimit = session.startLimit;
    input.stopLimit = session.stopLimit;
    input.identity = session.identity;
    // A session without intervals gives 0; unitNumber, gpxFirst and offerTimeLimits keep their
    // defaults.
    input.intervalMs = session.sampleIntervalMs.empty() ? 0 : session.sampleIntervalMs.front();
    input.sourcePaths = session.filePaths;
    return input;
}

bool SaveTrackpoints(const TrackExportInput& input, UserInterface& ui, int* writeError) {
    if (input.points.empty() || input.selectedSegments.empty()) {
        ui.showMessage(texts::kNoTrackpoints);
        return false;
    }
    const std::string initialName = input.unitNumber != 0 ? std::to_string(input.unitNumber) : "";
    const std::optional<ChosenFile> chosen = ui.chooseFileToSave(trackTypes(input.gpxFirst), 0, initialName);
    if (!chosen) return false;
    const std::optional<TrackFormat> type = chosenFormat(chosen->typeIndex, input.gpxFirst);
    // "All Files" names no format, so the export ends without a message.
    if (!type || *type == TrackFormat::AllFiles) return false;
    // The question is asked only when limits are offered and both are set, since 0 means none.
    const bool limited = input.offerTimeLimits && input.startLimit != 0 && input.stopLimit != 0 &&
                         ui.askYesNo(texts::kTimeRangeQuestion);

    if (isOneOfFiles(chosen->path, input.sourcePaths)) {
        ui.showMessage(format(texts::kTargetIsInput, chosen->path.c_str()));
        return false;
    }
    OutputFile file;
    // SBP alone is written in binary mode.
    const auto mode = *type == TrackFormat::Sbp ? OutputFile::Mode::Binary : OutputFile::Mode::Text;
    if (!file.open(chosen->path, mode)) {
        ui.showMessage(format(texts::kCannotOpenForWriting, chosen->path.c_str()));
        return false;
    }
    const WriterContext context{input, chosen->path, ui};
    const std::unique_ptr<TrackWriter> writer = makeTrackWriter(*type, context, file);
    if (!writer || !writer->begin()) return false;
    writeSegments(input, *writer, limited);
    // The file takes the place of an existing one only when it is complete.
    const bool ended = writer->end();
    if (ended && file.commit()) return true;
    // A failed end or commit leaves an existing target as it was; when the file recorded no errno,
    // EIO is reported instead.
    if (writeError != nullptr) *writeError = file.error() != 0 ? file.error() : EIO;
    return false;
}

// "All Files" and any value outside the enum give no writer.
std::unique_ptr<TrackWriter> makeTrackWriter(TrackFormat format, const WriterContext& context, OutputFile& file) {
    switch (format) {
        case TrackFormat::Sbp: return makeSbpWriter(context, file);
        case TrackFormat::Gpx: return makeGpxWriter(context, file);
        case TrackFormat::Nmea: return makeNmeaWriter(context, file);
        case TrackFormat::Csv: return makeCsvWriter(context, file);
        case TrackFormat::Dat: return makeDatWriter(context, file);
        case TrackFormat::Xml: return makeXmlWriter(context, file);
        case TrackFormat::AllFiles: break;
    }
    return nullptr;
}

}  // namespace velarun
