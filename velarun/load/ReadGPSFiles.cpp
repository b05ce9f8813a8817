/*
 * Reads a set of track files into a released session, in order, and makes the default selection.
 * readAll sizes the per-file arrays, reserves point capacity from a hint of the first file, and
 * reports progress in bytes. It hands each file to readOneFile, which checks its reader, records
 * its format, and runs either the document parser or a fresh record reader. finishFile then closes
 * the file's segment and track info. A cancel, a failing file, zero points or std::bad_alloc ends
 * the load, and the session is released again so the caller sees it empty.
 */
#include "velarun/load/ReadGPSFiles.h"

#include <filesystem>
#include <new>

#include "libs/input/InputFile.h"
#include "velarun/load/DefaultSelection.h"
#include "velarun/load/LoadContext.h"
#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"

namespace velarun {

namespace {

using namespace load_messages;

// Only a regular first file with a hint function is asked. A missing file, no hint, or a hint of
// zero or less all give kPointGrowth; for example, a hint of 0 gives kPointGrowth.
std::size_t initialCapacity(const FileToRead& first) {
    std::error_code error;
    // The error_code overload reports a missing file as false instead of throwing.
    if (!std::filesystem::is_regular_file(first.path, error)) return kPointGrowth;
    const ReaderRow* reader = first.reader;
    if (reader == nullptr || reader->initialCapacity == nullptr) return kPointGrowth;
    const std::int64_t wanted = reader->initialCapacity(first.path);
    return wanted > 0 ? static_cast<std::size_t>(wanted) : kPointGrowth;
}

// Up to four messages, one for each GPX element whose end was not seen.
void reportOpenGpxElements(LoadContext& ctx) {
    const auto& open = ctx.openGpxElements;
    if (open.gpx) ctx.showMessage(kGpxEndNotFound);
    if (open.track) ctx.showMessage(kTrackEndNotFound);
    if (open.trackSegment) ctx.showMessage(kTracksegmentEndNotFound);
    if (open.trackPoint) ctx.showMessage(kTrackpointEndNotFound);
}

// Formats whose readers close and name every segment of a file themselves: the .tk1 and .tk2 logs
// (one segment per logged track, or one for the whole log) and the XML dialects.
bool namesOwnSegments(SourceFormat format) {
    return format == SourceFormat::Tk1 || format == SourceFormat::Tk2 || format == SourceFormat::Xml;
}

// Segments and the track info the loader adds when a file ends.
void finishFile(LoadContext& ctx, SourceFormat format) {
    Session& session = ctx.session();
    // A GPX file only has its open elements reported here; it gets no segment closing and no track
    // info from this function.
    if (format == SourceFormat::Gpx) {
        reportOpenGpxElements(ctx);
        return;
    }
    // A segment still holding points is closed here, unless the format closes its own segments.
    if (ctx.pointsInSegment > 0 && !namesOwnSegments(format)) {
        ctx.closeCurrentSegment();
        // NMEA files are given the no-trackname text as their description once their last segment
        // is closed.
        if (format == SourceFormat::Nmea) ctx.description = kNoTrackName;
    }
    // One entry for every non-GPX file, holding the description in effect at the end of that file.
    session.trackInfos.push_back({ctx.fileIndex(), ctx.description});
}

enum class FileOutcome { Read, Failed };

// Zero when the size cannot be read, for example for a pipe, so the progress total still adds up.
std::int64_t fileBytes(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(bytes);
}

// Bytes of the files before the current one, and the sum over all files, for the progress display.
struct ReadProgress {
    std::int64_t bytesBefore = 0;
    std::int64_t bytesTotal = 0;
};

// Checks run in this order: the file opens, its reader exists and is not a whole log, and a
// non-regular file needs a streaming reader. Only then is any session state written.
FileOutcome readOneFile(LoadContext& ctx, const FileToRead& toRead, int index, const ReadProgress& progress) {
    Session& session = ctx.session();
    const std::string& path = toRead.path;
    InputFile file;
    if (!file.open(path)) {
        ctx.showMessage(format(kCannotOpen, path.c_str()));
        return FileOutcome::Failed;
    }
    // A whole log is read only in place of this loop, as the first file of a load.
    const ReaderRow* reader = toRead.reader;
    if (reader == nullptr || reader->kind == ReaderKind::WholeLog) {
        ctx.showMessage(kExtensionNotRecognizedLater);
        return FileOutcome::Failed;
    }
    if (!file.isRegular() && !reader->streams) {
        ctx.showMessage(format(kNotARegularFile, path.c_str()));
        return FileOutcome::Failed;
    }
    // All reader-table rows other than the whole log carry a code, so this dereference follows the
    // whole-log check above.
    const SourceFormat sourceFormat = *reader->code;
    // Overwritten by each file, so after the loop it holds the last file's format.
    session.format = sourceFormat;
    session.fileFormats[static_cast<std::size_t>(index)] = sourceFormat;
    // Never reset between files, so one u-blox file marks the whole session.
    if (sourceFormat == SourceFormat::Ubx || sourceFormat == SourceFormat::Ubz) session.uBloxSource = true;
    ctx.startFile(index, sourceFormat);

    if (reader->kind == ReaderKind::Document) {
        if (!reader->readDocument(file, path, ctx)) {
            ctx.showMessage(reader->failureMessage);
            return FileOutcome::Failed;
        }
    } else {
        // The context sees the open file only while the record reader runs; clearing it afterwards
        // keeps no pointer to this local file.
        ctx.setReadProgress(&file, progress.bytesBefore, progress.bytesTotal);
        // A new reader for every file, destroyed at the end of this statement.
        reader->makeRecordReader()->read(file, ctx);
        ctx.setReadProgress(nullptr, 0, 0);
    }
    finishFile(ctx, sourceFormat);
    return FileOutcome::Read;
}

bool readAll(Session& session, const std::vector<FileToRead>& files, UserInterface& ui) {
    const std::size_t fileCount = files.size();
    session.fileCount = static_cast<int>(fileCount);
    // The per-file arrays are sized before reading because readOneFile writes fileFormats[index];
    // formats default to Gpx until their file is read.
    session.fileFlags.assign(fileCount, FileDataFlags{});
    session.sampleIntervalMs.assign(fileCount, 0);
    session.fileFormats.assign(fileCount, SourceFormat::Gpx);
    if (!session.points.reserve(initialCapacity(files.front()))) {
        ui.showMessage(kOutOfMemory);
        return false;
    }

    // Sizes are gathered first so the total is known before the first progress report; for files
    // of 100, 200 and 0 bytes, the total is 300 and the reports start at 0, 100 and 300.
    std::vector<std::int64_t> sizes;
    sizes.reserve(fileCount);
    for (const FileToRead& file : files) sizes.push_back(fileBytes(file.path));
    ReadProgress progress;
    for (std::int64_t size : sizes) progress.bytesTotal += size;
    LoadContext ctx(session, ui);
    // A set stopReading ends the loop early without failing; later files stay unread.
    for (std::size_t i = 0; i < fileCount && !ctx.stopReading; ++i) {
        ui.showProgress(progress.bytesBefore, progress.bytesTotal);
        // Cancelling is checked before each file and once more after the last.
        if (ui.cancelRequested()) return false;
        // One failing file fails the whole load.
        if (readOneFile(ctx, files[i], static_cast<int>(i), progress) == FileOutcome::Failed) return false;
        progress.bytesBefore += sizes[i];
    }
    if (ui.cancelRequested()) return false;

    if (session.pointCount() == 0) {
        ui.showMessage(kNoTrackpoints);
        return false;
    }
    if (!ctx.datumIsWgs84) ui.showMessage(kUnknownDatum);
    // The load's result is that of DefaultSelection.
    return DefaultSelection(session, ui);
}

}  // namespace

// Called at the start of every ReadGPSFiles, after the session is released.
void resetDocumentFlags(Session& session) {
    session.timezoneHours = 0;
    session.hasVdop = false;
    session.hasPdop = false;
    session.hasSpeedAccuracy = false;
    session.hasVerticalSpeedAccuracy = false;
    session.hasCourseAccuracy = false;
    session.uBloxSource = false;
    session.averageTwoUnits = false;
}

bool ReadGPSFiles(Session& session, const std::vector<FileToRead>& files, UserInterface& ui) {
    if (files.empty()) return false;
    ReleaseSession(session);
    resetDocumentFlags(session);
    bool ok = false;
    try {
        ok = readAll(session, files, ui);
    } catch (const std::bad_alloc&) {
        ui.showMessage(kOutOfMemory);
        ok = false;
    }
    // A failed read is released again, so no partial points remain.
    if (!ok) ReleaseSession(session);
    return ok;
}

// The readers are worked out from the paths by filesToRead.
bool ReadGPSFiles(Session& session, const std::vector<std::string>& paths, UserInterface& ui) {
    return ReadGPSFiles(session, filesToRead(paths), ui);
}

}  // namespace velarun
