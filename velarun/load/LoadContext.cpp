#include "velarun/load/LoadContext.h"

#include <algorithm>
#include <cmath>

#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"
#include "velarun/model/Numbers.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/SegmentName.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace {

constexpr std::int64_t kMsPerHour = 3600000;

// The difference of 16-bit slots from a fix's values, masked per slot; 0 when all are equal.
// Written without early exits so that the compiler compares whole vectors of slots.
int slotDifference(const std::array<std::int16_t, kSatelliteSlots>& slots,
                   const std::array<std::int32_t, kSatelliteSlots>& values, int listedCount) {
    int difference = 0;
    for (std::size_t k = 0; k < kSatelliteSlots; ++k) {
        const std::int16_t listed = static_cast<int>(k) < listedCount ? -1 : 0;
        difference |= slots[k] ^ (static_cast<std::int16_t>(values[k]) & listed);
    }
    return difference;
}

int nonZeroSlots(const std::array<std::int16_t, kSatelliteSlots>& slots) {
    int any = 0;
    for (const std::int16_t slot : slots) any |= slot;
    return any;
}

}  // namespace

void LoadContext::startFile(int fileIndex, SourceFormat format) {
    fileIndex_ = fileIndex;
    format_ = format;
    fix = FixWorkspace{};
    pointsInSegment = 0;
    fileFlags() = FileDataFlags{};
}

int LoadContext::identityUnit() const { return session_.fileCount == 2 && fileIndex_ == 1 ? 1 : 0; }

std::int64_t LoadContext::fixTimeMs() const {
    if (!fix.timeIsDateAndClock) return boundedTimeMs(fix.timeMs);
    const std::int64_t minuteStart = utcSeconds(2000 + fix.year2, fix.month, fix.day, fix.hours, fix.minutes, 0);
    // Each part held in range first, so that absurd fields cannot overflow the sum.
    return boundedTimeMs(boundedTimeMs(minuteStart * 1000) + roundToInt64(fix.seconds * 1000.0));
}

void LoadContext::copyFixInto(TrackPoint& point) {
    point.latitude = fix.latitude;
    point.longitude = fix.longitude;
    point.groundSpeed = fix.groundSpeed;
    point.altitude = fix.altitude;
    point.verticalSpeed = fix.verticalSpeed;
    point.course = fix.course;
    point.satsUsed = fix.satsUsed;
    point.vdop = fix.vdop;
    point.pdop = fix.pdop;
    point.timeMs = fixTimeMs();
    if (fix.ggaMask & gga::hdop)
        point.hdop = fix.hdopFix;
    else if (fix.gsaMask & gsa::hdop)
        point.hdop = fix.hdopSecond;
    else
        point.hdop = 0.0;
    point.ecefX = fix.ecefX;
    point.ecefY = fix.ecefY;
    point.ecefZ = fix.ecefZ;
    point.speedAccuracy = fix.speedAccuracy;
    point.speedAccuracy3d = fix.speedAccuracy3d;
    point.speedAccuracyEcef = fix.speedAccuracyEcef;
    point.verticalSpeedAccuracy = fix.verticalSpeedAccuracy;
    point.courseAccuracy = fix.courseAccuracy;
    point.speed3dSolution = fix.speed3dSolution;
    point.speed3dEcef = fix.speed3dEcef;
    point.deviceSpeed2 = fix.deviceSpeed2;
    point.deviceValue2 = fix.deviceValue2;
}

// Whether a fresh record (no slots of its own yet) would store exactly the slots of `shared`.
bool LoadContext::fixSlotsEqual(const SatelliteSlots& shared, bool usedList, bool inView) const {
    if (slotDifference(shared.usedPrn, fix.usedPrn, usedList ? kSatelliteSlots : 0) != 0) return false;
    const int copied = inView ? std::clamp(fix.inViewCount, 0, kSatelliteSlots) : 0;
    if (copied == 0)
        return (nonZeroSlots(shared.viewPrn) | nonZeroSlots(shared.viewSnr) | nonZeroSlots(shared.viewElevation) |
                nonZeroSlots(shared.viewAzimuth)) == 0;
    return (slotDifference(shared.viewPrn, fix.viewPrn, copied) | slotDifference(shared.viewSnr, fix.viewSnr, copied) |
            slotDifference(shared.viewElevation, fix.viewElevation, copied) |
            slotDifference(shared.viewAzimuth, fix.viewAzimuth, copied)) == 0;
}

void LoadContext::copySatellites(TrackPoint& point) {
    const bool usedList = (fix.gsaMask & gsa::usedList) != 0;
    const bool inView = fileFlags().gsvMask != 0;
    if (!usedList && !inView) return;
    SatelliteStore& store = session_.satellites;
    // Most fixes see the sky of the fix before: then the new point shares that entry at once,
    // without assembling its slots.
    const std::size_t index = session_.points.size();
    const std::uint32_t previous = index > 0 ? session_.points[index - 1].satelliteRef : 0;
    if (point.satelliteRef == 0 && previous != 0 && fixSlotsEqual(store.at(previous), usedList, inView)) {
        if (usedList) point.satsUsed = leadingUsedPrns();
        if (inView) point.satsInView = fix.inViewCount;
        point.satelliteRef = previous;
        return;
    }
    // Slots the fix does not deliver keep what the record held, as for every other field.
    SatelliteSlots slots = point.satelliteRef != 0 ? store.at(point.satelliteRef) : SatelliteSlots{};
    if (usedList) {
        for (int k = 0; k < kSatelliteSlots; ++k) slots.usedPrn[k] = static_cast<std::int16_t>(fix.usedPrn[k]);
        point.satsUsed = leadingUsedPrns();
    }
    if (inView) {
        point.satsInView = fix.inViewCount;
        const int copied = std::clamp(fix.inViewCount, 0, kSatelliteSlots);
        for (int k = 0; k < copied; ++k) {
            slots.viewPrn[k] = static_cast<std::int16_t>(fix.viewPrn[k]);
            slots.viewSnr[k] = static_cast<std::int16_t>(fix.viewSnr[k]);
            slots.viewElevation[k] = static_cast<std::int16_t>(fix.viewElevation[k]);
            slots.viewAzimuth[k] = static_cast<std::int16_t>(fix.viewAzimuth[k]);
        }
    }
    storeSatellites(point, slots);
}

// The satellites used count as the PRNs listed before the first empty slot.
int LoadContext::leadingUsedPrns() const {
    int leading = 0;
    while (leading < kSatelliteSlots && fix.usedPrn[static_cast<std::size_t>(leading)] != 0) ++leading;
    return leading;
}

// The sky changes slowly: a point whose slots equal its predecessor's shares that entry. An
// entry is written in place only when no other point refers to it.
void LoadContext::storeSatellites(TrackPoint& point, const SatelliteSlots& slots) {
    SatelliteStore& store = session_.satellites;
    const std::size_t index = session_.points.size();
    const std::uint32_t previous = index > 0 ? session_.points[index - 1].satelliteRef : 0;
    if (previous != 0 && store.at(previous) == slots) {
        point.satelliteRef = previous;
        return;
    }
    if (point.satelliteRef == 0 || point.satelliteRef == previous) point.satelliteRef = store.allocate();
    store.at(point.satelliteRef) = slots;
}

int LoadContext::fixScore(const TrackPoint& point) const {
    const std::size_t index = session_.points.size();
    if (!fix.fixValid) return 0;
    if (index > 0 && session_.points[index - 1].timeMs >= point.timeMs) return 0;
    const int qualityBonus = (fix.ggaMask & gga::quality) ? 10 * fix.fixQuality : 0;
    const std::uint32_t modeAndType = gsa::mode | gsa::fixType;
    const std::uint32_t fileGsa = session_.fileFlags[static_cast<std::size_t>(fileIndex_)].gsaMask;
    if (fix.gsaMask != 0 || fileGsa == 0)
        return 30 + qualityBonus + ((fix.gsaMask & modeAndType) == modeAndType ? fix.fixMode / 2 : 0);
    return 30 + qualityBonus + ((fileGsa & modeAndType) == modeAndType ? 3 : 0);
}

// A long pause between the two points before this one starts a new segment with the
// previous point. Only points of the current segment are compared, so a split never closes
// an empty segment.
void LoadContext::splitAtLongGap(const TrackPoint& point) {
    const std::size_t index = session_.points.size();
    if (format_ == SourceFormat::Tk1 || index < 2 || session_.splitHours <= 0 || pointsInSegment < 2) return;
    const TrackPoint& previous = session_.points[index - 1];
    const TrackPoint& beforePrevious = session_.points[index - 2];
    if (previous.timeMs - beforePrevious.timeMs <= session_.splitHours * kMsPerHour) return;
    if (point.timeMs <= previous.timeMs) return;
    closeSegment(index - 1, pointsInSegment - 1, static_cast<int>(session_.trackInfos.size()));
    pointsInSegment = 1;
}

void LoadContext::commitFix() {
    if (fix.rmcMask == 0) return;
    fix.pending = false;
    TrackPoint& point = currentRecord();
    copyFixInto(point);

    FileDataFlags& flags = fileFlags();
    flags.ggaMask |= fix.ggaMask;
    flags.gsaMask |= fix.gsaMask;
    flags.gsvMask |= fix.gsvMask;
    if ((fix.ggaMask & gga::hdop) || (fix.gsaMask & gsa::hdop)) flags.hasHdop = true;
    if (point.speedAccuracy > 0.0) session_.hasSpeedAccuracy = true;
    if (session_.hasSpeedAccuracy) flags.hasSpeedAccuracy = true;
    if (fix.rmcMask & rmc::speed) flags.hasDeviceSpeed = true;
    if (fix.rmcMask & rmc::status) flags.hasFixStatus = true;
    if (fix.gsaMask & gsa::vdop) session_.hasVdop = true;
    if (fix.gsaMask & gsa::pdop) session_.hasPdop = true;

    copySatellites(point);
    point.fixScore = fixScore(point);
    splitAtLongGap(point);

    // Slow fixes are dropped at reading time, but never the first point of a segment and
    // never a fix that carries no device speed to judge it by.
    const bool hasSpeed = (fix.rmcMask & rmc::speed) != 0;
    if (pointsInSegment == 0 || !hasSpeed || point.groundSpeed >= session_.minSpeedKnots * kKmhPerKnot)
        advancePoint();

    fix.altitude = 0.0;
    fix.rmcMask = 0;
    if (format_ != SourceFormat::Gpy) fix.groundSpeed = 0.0;
}

void LoadContext::commitDirectRecord() {
    const std::size_t index = session_.points.size();
    TrackPoint& point = session_.points[index];
    point.timeMs = boundedTimeMs(point.timeMs);
    if (index > 0 && session_.splitHours > 0 && pointsInSegment > 0 &&
        point.timeMs - session_.points[index - 1].timeMs > session_.splitHours * kMsPerHour) {
        closeCurrentSegment();
        pointsInSegment = 0;
    }
    advancePoint();
}

void LoadContext::setReadProgress(InputFile* file, std::int64_t bytesBefore, std::int64_t bytesTotal) {
    progressFile_ = file;
    bytesBefore_ = bytesBefore;
    bytesTotal_ = bytesTotal;
}

void LoadContext::reportReadProgress() {
    if (progressFile_ != nullptr) ui_.showProgress(bytesBefore_ + progressFile_->position(), bytesTotal_);
    if (ui_.cancelRequested()) stopReading = true;
}

bool LoadContext::advancePoint() {
    PointArray& points = session_.points;
    // A read block of a 10 Hz log holds a few thousand points: ask that often.
    constexpr std::size_t kPointsPerProgressStep = 4096;
    if (points.size() % kPointsPerProgressStep == 0) reportReadProgress();
    // Readers of whole documents write their records here directly.
    points[points.size()].timeMs = boundedTimeMs(points[points.size()].timeMs);
    points.setSize(points.size() + 1);
    ++pointsInSegment;
    if (points.size() < points.capacity()) return true;
    const std::size_t wanted = points.capacity() + kPointGrowth;
    if (points.reserve(wanted)) return true;
    showMessage(velarun::format(load_messages::kOutOfMemoryGrow, static_cast<int>(wanted)));
    stopReading = true;
    return false;
}

void LoadContext::closeSegment(std::size_t end, int count, int trackInfo) {
    if (count <= 0) return;  // segments are never empty
    const PointArray& points = session_.points;
    const std::size_t first = end - static_cast<std::size_t>(count);
    // Trailing points dated before the first one do not define the end of the segment.
    int skipped = 1;
    std::size_t last = end - 1;
    while (skipped < count && points[last].timeMs < points[first].timeMs) {
        --last;
        ++skipped;
    }
    TrackSegment segment;
    segment.name = segmentName(points[first].timeMs, points[last].timeMs, count - skipped + 1);
    segment.trackInfo = trackInfo;
    segment.pointCount = count;
    segment.sourceFile = fileIndex_;
    session_.segments.push_back(std::move(segment));
}

void LoadContext::closeCurrentSegment() {
    closeSegment(session_.points.size(), pointsInSegment, static_cast<int>(session_.trackInfos.size()));
}

void LoadContext::closeCurrentSegmentNamed(std::string name) {
    if (pointsInSegment <= 0) return;  // segments are never empty
    TrackSegment segment;
    segment.name = std::move(name);
    segment.trackInfo = static_cast<int>(session_.trackInfos.size());
    segment.pointCount = pointsInSegment;
    segment.sourceFile = fileIndex_;
    session_.segments.push_back(std::move(segment));
    pointsInSegment = 0;
}

}  // namespace velarun
