/*
 * Reads a downloaded logger memory file whole and walks it record by record. The format word comes
 * from the first header and any format markers. Each record is decoded by mtk::decodeRecord and
 * handed to MtkTrackBuilder, which writes it into the session's point array. The builder closes a
 * track through LoadContext wherever two points lie more than an hour apart, and once more at the
 * end. Unwritten sector tails are jumped over and damaged markers skipped. Line2GPSData runs begin
 * itself, so the session is taken over before the first point.
 */
#include "velarun/devices/mtk/MtkLogDecoder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "velarun/devices/mtk/MtkTexts.h"
#include "velarun/load/LoadContext.h"
#include "velarun/model/PresenceMasks.h"

namespace velarun {

namespace {

// Points are reserved in steps of this many, so storage grows by blocks and not by single points.
constexpr std::size_t kPointBlock = 10000;
constexpr std::int64_t kTrackGapMs = 3600000;
constexpr int kStoredSatellites = 16;
// The fix score set on every point whose record holds the VALID field.
constexpr std::int32_t kLoggedFixScore = 43;

// The downloaded memory is one file of the session, named by whoever fills the file list.
void describeAsOneFile(Session& session) {
    session.fileCount = 1;
    session.fileFlags.assign(1, FileDataFlags{});
    // An existing single interval is kept; any other count is reset to one zero entry.
    if (session.sampleIntervalMs.size() != 1) session.sampleIntervalMs.assign(1, 0);
    // A memory image has no format code of its own and is read as a new document's default
    // format, which carries no special rules.
    session.fileFormats.assign(1, SourceFormat::Gpx);
    session.format = SourceFormat::Gpx;
}

// Turns the format bits into the sentence fields the file is said to carry. NSAT and SID both mark
// the used-satellite list, and either ELEVATION or AZIMUTH marks the full view list.
void markFileFlags(std::uint32_t format, FileDataFlags& flags) {
    using namespace mtk;
    if (hasField(format, kValid)) {
        flags.ggaMask |= gga::quality;
        flags.gsaMask |= gsa::mode | gsa::fixType;
    }
    if (hasField(format, kHeight)) flags.ggaMask |= gga::altitude;
    if (hasField(format, kSpeed)) flags.hasDeviceSpeed = true;
    if (hasField(format, kHdop)) {
        flags.hasHdop = true;
        flags.ggaMask |= gga::hdop;
        flags.gsaMask |= gsa::hdop;
    }
    if (hasField(format, kNsat)) {
        flags.ggaMask |= gga::satellites;
        flags.gsaMask |= gsa::usedList;
    }
    if (hasField(format, kSid)) flags.gsaMask |= gsa::usedList;
    if (hasField(format, kElevation) || hasField(format, kAzimuth)) {
        flags.gsvMask |= gsv::count | gsv::prn | gsv::elevation | gsv::azimuth;
    }
    if (hasField(format, kSnr)) flags.gsvMask |= gsv::snr;
}

// False when the range reaches past the data, so a short tail is never taken for unwritten space.
bool allBytesAre(ByteSpan data, std::size_t at, std::size_t count, std::uint8_t value) {
    if (!bytes::fits(data.size(), at, count)) return false;
    return std::all_of(data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + count),
                       [value](std::uint8_t b) { return b == value; });
}

}  // namespace

bool MtkTrackBuilder::begin() {
    // After the first call this does nothing, including the call that Line2GPSData makes for every
    // point.
    if (started_) return true;
    started_ = true;
    session_.points.release();
    session_.satellites.clear();
    session_.trackInfos.clear();
    session_.segments.clear();
    describeAsOneFile(session_);
    trackStart_ = 0;
    if (session_.points.reserve(kPointBlock)) return true;
    ui_.showMessage(mtk_texts::kOutOfMemory);
    return false;
}

bool MtkTrackBuilder::grow() {
    // A free slot always exists after begin or a successful grow, and Line2GPSData relies on it
    // when it writes one past size. Each growth adds a block: a full array of 10000 gets room for
    // 20000.
    if (session_.points.size() < session_.points.capacity()) return true;
    if (session_.points.reserve(session_.points.capacity() + kPointBlock)) return true;
    ui_.showMessage(mtk_texts::kOutOfMemory);
    session_.points.release();
    session_.satellites.clear();
    session_.trackInfos.clear();
    session_.segments.clear();
    return false;
}

void MtkTrackBuilder::storeSatellites(const mtk::Record& record, TrackPoint& point) {
    SatelliteSlots slots{};
    int stored = 0;
    int used = 0;
    for (int k = 0; k < record.satelliteCount && stored < kStoredSatellites; ++k) {
        const mtk::Satellite& satellite = record.satellites[static_cast<std::size_t>(k)];
        // Ids outside 1 to 127 are not stored and do not count toward the 16.
        if (satellite.id < 1 || satellite.id > 127) continue;
        const auto at = static_cast<std::size_t>(stored++);
        slots.viewPrn[at] = satellite.id;
        slots.viewElevation[at] = static_cast<std::int16_t>(satellite.elevation);
        slots.viewAzimuth[at] = static_cast<std::int16_t>(satellite.azimuth);
        slots.viewSnr[at] = static_cast<std::int16_t>(satellite.snr);
        // used never passes stored, so the used list stays within the 16 slots.
        if (satellite.used) slots.usedPrn[static_cast<std::size_t>(used++)] = satellite.id;
    }
    // A record whose satellites were all skipped gets no satellite entry, and satelliteRef keeps
    // its default.
    if (stored == 0) return;
    point.satelliteRef = session_.satellites.allocate();
    session_.satellites.at(point.satelliteRef) = slots;
}

void MtkTrackBuilder::fillPoint(const mtk::Record& record, TrackPoint& point) {
    using namespace mtk;
    point = TrackPoint{};
    // The logged time is UTC already (the real loggers' memory says so, and a second device's
    // track must meet this one in time): it is taken as it stands.
    const std::int64_t seconds = hasField(record.format, kUtc) ? record.utcSeconds : 0;
    // For example, 100 seconds and 250 milliseconds give 100250. Without the UTC field only the
    // milliseconds remain.
    point.timeMs = seconds * 1000 + record.milliseconds;
    if (hasField(record.format, kValid)) point.fixScore = kLoggedFixScore;
    if (hasField(record.format, kLatitude) || hasField(record.format, kLongitude)) {
        point.latitude = record.latitude;
        point.longitude = record.longitude;
    }
    point.altitude = record.height;
    point.groundSpeed = record.speed;
    point.course = record.heading;
    // The DOPs are stored in hundredths: 125 becomes 1.25.
    point.pdop = record.pdop / 100.0;
    point.hdop = record.hdop / 100.0;
    point.vdop = record.vdop / 100.0;
    point.satsUsed = record.satsUsed;
    point.satsInView = record.satsInView;
    if (hasField(record.format, kSid)) storeSatellites(record, point);
}

void MtkTrackBuilder::closeTrack(std::size_t end) {
    const int count = static_cast<int>(end - trackStart_);
    if (count <= 0) return;
    LoadContext context(session_, ui_);
    // The flags are saved before startFile and put back after it, so the ones markFileFlags set
    // outlast whatever startFile does to them.
    const FileDataFlags flags = session_.fileFlags[0];
    context.startFile(0, session_.format);
    session_.fileFlags[0] = flags;
    const int track = static_cast<int>(session_.trackInfos.size());
    context.closeSegment(end, count, track);
    // Takes the name of the segment that closeSegment has just made.
    session_.trackInfos.push_back(TrackInfo{0, session_.segments.back().name});
    trackStart_ = end;
}

bool MtkTrackBuilder::Line2GPSData(const mtk::Record& record) {
    if (!begin()) return false;
    PointArray& points = session_.points;
    const std::size_t index = points.size();
    fillPoint(record, points[index]);
    points.setSize(index + 1);
    // closeTrack(index) ends the current track just before the new point, so that point starts the
    // next track. A point 3600001 ms after the previous one splits the track; exactly 3600000 ms
    // does not.
    if (index >= 1 && points[index].timeMs - points[index - 1].timeMs > kTrackGapMs) closeTrack(index);
    return grow();
}

void MtkTrackBuilder::closeLastTrack() { closeTrack(session_.points.size()); }

bool ParseMtkLogFile(const std::string& path, Session& session, UserInterface& ui) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ui.showMessage(mtk_texts::kCannotOpenFile);
        return false;
    }
    const std::vector<std::uint8_t> memory((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (memory.empty()) {
        ui.showMessage(mtk_texts::kZeroSize);
        return false;
    }
    const ByteSpan data(memory);
    // The starting format is the 32-bit word at byte 2, read only when the file has at least 20
    // bytes; otherwise it is 0 until a marker sets it.
    std::uint32_t format = memory.size() >= 20 ? readU32le(data, 2) : 0;

    std::size_t at = mtk::kSectorHeaderSize;
    mtk::FormatMarker marker;
    // Markers right after the first header are read first, so the look-ahead fits the format in
    // effect at the first record.
    while (mtk::readMarker(data, at, marker)) {
        if (marker.type == mtk::kMarkerSetFormat) format = marker.value;
        at += mtk::kMarkerSize;
    }
    const std::size_t lookAhead = mtk::lookAheadBytes(format);

    MtkTrackBuilder builder(session, ui);
    // Even a memory without a single record leaves a session of one (empty) file.
    if (!builder.begin()) return false;
    markFileFlags(format, session.fileFlags[0]);

    mtk::Record record;
    // Stops once fewer bytes remain than the largest record the format allows.
    while (at < data.size() && data.size() - at >= lookAhead) {
        if (mtk::readMarker(data, at, marker)) {
            if (marker.type == mtk::kMarkerSetFormat) format = marker.value;
            at += mtk::kMarkerSize;
            continue;
        }
        if (allBytesAre(data, at, 4, 0xFF)) {
            // The rest of this sector was never written.
            at = (at / mtk::kSectorSize + 1) * mtk::kSectorSize + mtk::kSectorHeaderSize;
            continue;
        }
        const std::size_t size = mtk::decodeRecord(data, at, format, record);
        // A record not followed by "*" that starts with four 0xAA bytes is taken as a marker with
        // a broken tail and is skipped by the marker size.
        if (readU8(data, at + size) != '*' && allBytesAre(data, at, 4, 0xAA)) {
            at += mtk::kMarkerSize;  // a damaged marker
            continue;
        }
        if (!builder.Line2GPSData(record)) return false;
        // The 2 covers the "*" and the checksum byte that follow the fields.
        at += size + 2;
    }
    // The last track has no later gap to close it.
    builder.closeLastTrack();
    return true;
}

}  // namespace velarun
