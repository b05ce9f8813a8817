/*
 * Downloads the track log. readTrackLog sends the transfer command, reads the announced record
 * count, clears and reserves the session's points, then takes packets until transfer-complete,
 * storing headers as track infos and valid points in degrees and milliseconds. SegmentCutter
 * splits the stored points into segments as they arrive. DownloadGarminTracks runs this inside
 * withGarminReceiver and fills the session's device identity only when the log was read.
 */
#include "velarun/devices/garmin/GarminTracks.h"

#include "velarun/devices/garmin/GarminRecords.h"
#include "velarun/devices/garmin/GarminTexts.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun::garmin {

namespace texts = garmin_texts;

namespace {

constexpr int kProgressEvery = 5;

std::string timeText(std::int64_t timeMs) {
    const CalendarTime t = calendarFromMs(timeMs);
    return format(texts::kSegmentTime, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Builds the segments while the points come in.
class SegmentCutter {
public:
    explicit SegmentCutter(Session& session) : session_(session) {}

    // start_ is the index of the first point of the open segment, so this is the number of points
    // the segment holds so far.
    int pointsInSegment() const { return static_cast<int>(session_.points.size() - start_); }

    // Called before a point is stored: the segment it opens belongs to the track whose header
    // came last before it.
    void pointComing() {
        // With no header yet, size 0 minus 1 is clamped to 0.
        if (pointsInSegment() == 0) trackInfo_ = std::max(0, static_cast<int>(session_.trackInfos.size()) - 1);
    }

    void close() {
        const int count = pointsInSegment();
        // An empty segment is not stored, so a second close in a row adds nothing.
        if (count == 0) return;
        const std::int64_t first = session_.points[start_].timeMs;
        const std::int64_t last = session_.points[session_.points.size() - 1].timeMs;
        TrackSegment segment;
        segment.name = format(texts::kSegmentName, timeText(first).c_str(), timeText(last).c_str(), count);
        segment.trackInfo = trackInfo_;
        segment.pointCount = count;
        session_.segments.push_back(std::move(segment));
        start_ = session_.points.size();
    }

private:
    Session& session_;
    std::size_t start_ = 0;
    int trackInfo_ = 0;
};

void forgetTransfer(Session& session) {
    session.points.release();
    session.trackInfos.clear();
    session.segments.clear();
}

void showProgress(const Session& session, int announced, UserInterface& ui) {
    const int stored = static_cast<int>(session.points.size());
    // Reads the last stored point, so it needs at least one; it is called only right after a
    // store.
    const CalendarTime t = calendarFromMs(session.points[session.points.size() - 1].timeMs);
    ui.setStatusText(format(texts::kTrackpointProgress, stored, announced, t.day, t.month, t.year, t.hour, t.minute,
                            t.second));
    ui.showProgress(stored, announced);
}

}  // namespace

bool readTrackLog(Link& link, const ReceiverInfo& receiver, Session& session, UserInterface& ui, Clock& clock) {
    const double started = clock.wallSeconds();
    if (!link.send(commandPacket(kTransferTracks))) {
        if (*link.lastError()) ui.showMessage(link.lastError());
        ui.showMessage(texts::kCannotSendCommandData);
        return false;
    }
    const std::optional<Packet> records = receiveApplicationPacket(link, kRecords, ui);
    if (!records) return false;
    // This count bounds both the reserved storage and the number of points kept.
    const int announced = readU16(records->data, 0);
    if (announced == 0) {
        ui.showMessage(texts::kNoTrackpoints);
        return false;
    }
    ui.setStatusText(format(texts::kTrackpointCount, announced));
    // Cleared before reserving, so the download starts from an empty session.
    forgetTransfer(session);
    if (!session.points.reserve(static_cast<std::size_t>(announced))) {
        ui.showMessage(texts::kTracksOutOfMemory);
        return false;
    }

    const int dataType = receiver.capabilities.trackPointType;
    SegmentCutter cutter(session);
    bool startAtNextValid = false;
    // Every packet is a point or a header; a receiver that sends more than the log can hold
    // without ending the transfer is not listened to for ever.
    const long mostPackets = 2L * announced + 65536;
    for (long received = 0;; ++received) {
        // A transfer the person stopped ends without a word and keeps nothing.
        if (ui.cancelRequested()) {
            forgetTransfer(session);
            ui.showProgress(0, 0);
            return false;
        }
        std::optional<Packet> packet = received < mostPackets ? link.receive() : std::nullopt;
        if (!packet) {
            ui.showMessage(texts::kNoAnswer);
            forgetTransfer(session);
            ui.showProgress(0, 0);
            return false;
        }
        if (packet->type != kApplicationLayer) continue;
        if (packet->id == kTransferComplete) break;
        if (packet->id == kTrackHeader) {
            session.trackInfos.push_back({0, trackHeaderText(packet->data, receiver.capabilities.indexedHeaders)});
            continue;
        }
        if (packet->id != kTrackPointData) continue;
        const TrackPointRecord record = decodeTrackPoint(packet->data, dataType);
        // A D304 point with both positions missing marks a break, so the next stored point starts
        // a new track.
        if (dataType == 304 && record.bothPositionsMissing()) startAtNextValid = true;
        if (!record.storable()) continue;
        const bool newTrack = record.newTrack || startAtNextValid;
        startAtNextValid = false;
        // A break cuts only when the open segment has more than one point and a header has come;
        // otherwise the point stays in the current segment.
        if (newTrack && cutter.pointsInSegment() > 1 && !session.trackInfos.empty()) cutter.close();
        // Points beyond the announced count are dropped, which keeps every write inside the
        // reserved storage, while the loop still reads on to transfer-complete.
        if (session.points.size() >= static_cast<std::size_t>(announced)) continue;
        cutter.pointComing();
        // Writes the slot just past the stored points, then grows the size by one.
        TrackPoint& point = session.points[session.points.size()];
        point.latitude = semicirclesToDegrees(record.latitude);
        point.longitude = semicirclesToDegrees(record.longitude);
        point.altitude = record.altitude;
        point.timeMs = record.timeMs();
        session.points.setSize(session.points.size() + 1);
        // Every fifth stored point updates the status line and the progress bar.
        if (session.points.size() % kProgressEvery == 0) showProgress(session, announced, ui);
    }
    // Closes the last open segment; without this call the final points would belong to no segment.
    cutter.close();
    ui.showProgress(0, 0);
    const double seconds = clock.wallSeconds() - started;
    // The rate counts the announced points, and a zero duration gives 0 instead of dividing.
    ui.setStatusText(format(texts::kTrackpointRate, announced, seconds, seconds > 0 ? announced / seconds : 0.0));
    return true;
}

bool DownloadGarminTracks(const GarminPort& port, Session& session, UserInterface& ui, Clock& clock,
                          std::uint32_t& unitId) {
    // Set to zero first, so any failure leaves unitId at 0.
    unitId = 0;
    return withGarminReceiver(port, ui, [&](Link& link, const ReceiverInfo& receiver) {
        if (!readTrackLog(link, receiver, session, ui, clock)) return false;
        session.identity.deviceName = receiver.deviceName;
        session.identity.firmware[0] = receiver.firmware;
        session.identity.serialNo[0] = receiver.serialNo;
        unitId = receiver.unitId;
        return true;
    });
}

}  // namespace velarun::garmin
