/*
 * Reads a header that names the user and device and points to a table of tracks, then reads
 * records from the first track's first record onward and hands them to a TkCommitter. Each table
 * entry says how many records its track takes. Each track is then flushed and closed as a segment
 * of its own, named after its first and last record. Reading stops at the table offset, at a
 * failed read, or when the context asks to stop.
 */
#include "velarun/readers/binary/Tk1Reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "velarun/model/Format.h"
#include "velarun/readers/ReaderMessages.h"
#include "velarun/readers/binary/TkRecords.h"

namespace velarun {

namespace {

constexpr std::size_t kRecordSizeAt = 30;
constexpr std::size_t kUserNameAt = 40;
constexpr std::size_t kDeviceAt = 80;
constexpr std::size_t kTrackTableAt = 140;
constexpr std::size_t kTrackCountAt = 144;
constexpr std::size_t kTrackEntrySize = 24;

struct TrackEntry {
    std::int64_t firstRecordOffset = 0;
    std::int64_t recordCount = 0;
};

// The entries of the track table that lie inside the file.
std::vector<TrackEntry> readTrackTable(InputFile& file, std::int64_t tableOffset, std::uint32_t trackCount) {
    std::vector<TrackEntry> tracks;
    const std::int64_t fileSize = file.size();
    // A table offset outside the file gives no tracks, and the reader then stops after the header.
    if (tableOffset < 0 || tableOffset > fileSize || !file.seek(tableOffset)) return tracks;
    // Entries that would run past the end of the file are not read. With a 1000-byte file and the
    // table at 928, at most 3 of the 24-byte entries are read, whatever count the header gives.
    const auto entriesInFile = static_cast<std::uint64_t>((fileSize - tableOffset) / kTrackEntrySize);
    const std::uint64_t count = std::min<std::uint64_t>(trackCount, entriesInFile);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::array<std::uint8_t, kTrackEntrySize> entry{};
        if (!file.read(entry.data(), entry.size())) break;
        // Each entry keeps its first-record offset at byte 4 and its record count at byte 8.
        tracks.push_back({readU32le(entry, 4), readU32le(entry, 8)});
    }
    return tracks;
}

std::string trackName(const TkRecord& first, const TkRecord& last, int pointCount) {
    using namespace reader_messages;
    // A track within one day is named with one date and two clock times; otherwise both full dates
    // are given.
    if (first.sameDayAs(last))
        return format(kTk1SegmentOneDay, first.yearsSince2000, first.month, first.day, first.hour, first.minute,
                      first.second, last.hour, last.minute, last.second, pointCount);
    return format(kTk1SegmentDays, 2000 + first.yearsSince2000, first.month, first.day, first.hour, first.minute,
                  first.second, 2000 + last.yearsSince2000, last.month, last.day, last.hour, last.minute, last.second,
                  pointCount);
}

}  // namespace

void Tk1Reader::read(InputFile& file, LoadContext& ctx) {
    std::array<std::uint8_t, kTkHeaderSize> header{};
    if (!file.read(header.data(), header.size())) return;
    const TkIdentity identity = readTkIdentity(header, kUserNameAt, kDeviceAt);
    storeTkIdentity(identity, ctx);
    ctx.description = format(reader_messages::kTkDescription, identity.userName.c_str(), identity.device.c_str());

    // Records are read in file order from the first track's first record up to the track
    // table; each track takes as many of them as the table gives it.
    const std::int64_t tableOffset = readU32le(header, kTrackTableAt);
    const std::vector<TrackEntry> tracks = readTrackTable(file, tableOffset, readU32le(header, kTrackCountAt));
    if (tracks.empty() || !file.seek(tracks.front().firstRecordOffset)) return;
    // The header's record size sets the stride, but never below 16 bytes, so each read holds a
    // whole record; any extra bytes of a record are read and ignored.
    const std::size_t stride = std::max<std::size_t>(readU16le(header, kRecordSizeAt), kTkRecordSize);
    std::vector<std::uint8_t> record(stride);

    TkCommitter committer;
    std::int64_t position = tracks.front().firstRecordOffset;
    bool endOfRecords = false;
    for (const TrackEntry& track : tracks) {
        TkRecord first;
        TkRecord last;
        for (std::int64_t k = 0; k < track.recordCount; ++k) {
            // A record that would reach into the track table ends the records, and so does a
            // failed read or a stop request.
            endOfRecords = ctx.stopReading || position + static_cast<std::int64_t>(stride) > tableOffset ||
                           !file.read(record.data(), stride);
            if (endOfRecords) break;
            position += static_cast<std::int64_t>(stride);
            last = decodeTkRecord(record);
            if (k == 0) first = last;
            committer.add(last, ctx);
        }
        // The held-back records of the last second are committed before the segment is closed, so
        // they count towards this track and its point count.
        committer.flush(ctx);
        ctx.closeCurrentSegmentNamed(trackName(first, last, ctx.pointsInSegment));
        // After a track that was cut short, no later track is read.
        if (endOfRecords) break;
    }
}

}  // namespace velarun
