#include "velarun/readers/binary/SbpReader.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <vector>

#include "libs/binary/CompactRecord.h"
#include "velarun/load/LoadMessages.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/BinaryReaderMessages.h"
#include "velarun/readers/binary/SbpHeader.h"

namespace velarun {

namespace {

constexpr double kCmPerSToKmh = 0.036;
// Records are read a block at a time: a day logged at 10 Hz holds 864 000 of them.
constexpr std::size_t kRecordsPerBlock = 2048;
// From this many records on, the point array is sized for the whole file at once (as for
// u-blox logs), instead of growing 100 000 points at a time.
constexpr std::int64_t kLargeLog = 99999;
// Bit 31 alone in the used-satellite mask stands for "PRN unknown" (the writers set it for
// PRNs they cannot place), so such a mask carries no list.
constexpr std::uint32_t kUnknownPrnBit = 0x80000000u;

// The record's satellite and fix fields, as a receiver's fix-data and DOP sentences would give them.
void decodeSatellites(const CompactRecord& record, FixWorkspace& fix) {
    fix.usedPrn.fill(0);
    const std::uint32_t mask = record.usedSatelliteMask;
    int listed = 0;
    if (mask != kUnknownPrnBit) {
        for (std::uint32_t rest = mask; rest != 0; rest &= rest - 1)
            fix.usedPrn[static_cast<std::size_t>(listed++)] = std::countr_zero(rest) + 1;
    }
    // Without a list the satellite count byte is all there is.
    fix.satsUsed = listed > 0 ? listed : record.satellites;
    fix.gsaMask = listed > 0 ? (gsa::mode | gsa::fixType | gsa::usedList | gsa::hdop) : gsa::hdop;
    const bool reportsSatellites = record.satellites != 0;
    fix.ggaMask = reportsSatellites ? (gga::quality | gga::satellites | gga::hdop | gga::altitude)
                                    : (gga::hdop | gga::altitude);
    fix.fixQuality = reportsSatellites ? 1 : 0;
    fix.fixMode = (listed > 3 || listed == 0) ? 7 : 5;
}

void decodeRecord(const CompactRecord& record, std::int64_t minuteStartMs, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    fix.setTimeMs(minuteStartMs + record.millisecondOfMinute);
    fix.hdopFix = record.hdopTimes5 * 0.2;
    fix.hdopSecond = fix.hdopFix;
    fix.latitude = record.latitudeE7 * 1e-7;
    fix.longitude = record.longitudeE7 * 1e-7;
    fix.altitude = record.altitudeCm * 0.01;
    fix.groundSpeed = record.speedCmPerS * kCmPerSToKmh;
    fix.course = record.courseTimes100 * 0.01;
    fix.verticalSpeed = record.climbCmPerS * kCmPerSToKmh;
    fix.speedAccuracy = record.speedErrorCmPerS * kCmPerSToKmh;
    fix.verticalSpeedAccuracy = record.verticalSpeedErrorCmPerS * kCmPerSToKmh;
    fix.courseAccuracy = 0.0;
    decodeSatellites(record, fix);
    if (record.verticalSpeedErrorCmPerS != 0) ctx.session().hasVerticalSpeedAccuracy = true;
}

// Flash memory that was never written reads as 0xFF: loggers leave such records at the end of
// their files. They are not fixes (taken as one, a record would date from 2085).
bool isPadding(std::span<const std::uint8_t, kCompactRecordSize> bytes) {
    static constexpr CompactRecordBytes kErased = [] {
        CompactRecordBytes erased{};
        erased.fill(0xFF);
        return erased;
    }();
    return std::memcmp(bytes.data(), kErased.data(), kCompactRecordSize) == 0;
}

bool readHeader(InputFile& file, LoadContext& ctx) {
    SbpHeaderBytes header;
    if (!file.read(header.data(), header.size())) return false;
    applyDeviceText(parseSbpHeader(header), ctx);
    return true;
}

}  // namespace

void CompactRecordFileReader::read(InputFile& file, LoadContext& ctx) {
    if (hasHeader_) {
        if (!readHeader(file, ctx)) {
            ctx.showMessage(binary_messages::kCannotRead);
            return;
        }
    } else {
        ctx.description = load_messages::kNoTrackName;
    }

    const std::size_t pointsBefore = ctx.session().pointCount();
    std::vector<std::uint8_t> block(kRecordsPerBlock * kCompactRecordSize);
    bool more = true;
    while (more && !ctx.stopReading) {
        const std::size_t got = file.readSome(block.data(), block.size());
        more = got == block.size();
        // A last record cut short is not a record.
        for (std::size_t at = 0; at + kCompactRecordSize <= got && !ctx.stopReading; at += kCompactRecordSize)
            readRecord(std::span<const std::uint8_t, kCompactRecordSize>(block.data() + at, kCompactRecordSize), ctx);
    }
    if (ctx.session().pointCount() == pointsBefore) ctx.showMessage(binary_messages::kCannotRead);
}

// Consecutive records mostly lie in the same minute, whose start is worked out once.
std::int64_t CompactRecordFileReader::minuteStartMs(std::uint32_t packedDateTime) {
    const std::uint32_t minute = packedDateTime >> 6;
    if (!lastMinute_ || *lastMinute_ != minute) {
        const CompactDateTime t = unpackCompactDateTime(packedDateTime);
        lastMinuteStartMs_ = utcSeconds(t.year, t.month, t.day, t.hour, t.minute, 0) * 1000;
        lastMinute_ = minute;
    }
    return lastMinuteStartMs_;
}

void CompactRecordFileReader::readRecord(std::span<const std::uint8_t, kCompactRecordSize> bytes, LoadContext& ctx) {
    if (isPadding(bytes)) return;
    const CompactRecord record = decodeCompactRecord(bytes);
    // Records dated before the last accepted one are dropped once the segment has begun.
    if (ctx.pointsInSegment > 1 && record.packedDateTime < lastAccepted_) return;
    lastAccepted_ = record.packedDateTime;
    decodeRecord(record, minuteStartMs(record.packedDateTime), ctx);
    ctx.fix.rmcMask = rmc::time | rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course | rmc::date;
    ctx.fix.fixValid = true;
    ctx.commitFix();
}

std::int64_t compactRecordCapacity(const std::string& path, bool hasHeader) {
    std::error_code error;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
    if (error) return 0;
    const std::int64_t records = (size - (hasHeader ? static_cast<std::int64_t>(kSbpHeaderSize) : 0)) /
                                 static_cast<std::int64_t>(kCompactRecordSize);
    return records >= kLargeLog ? records + 1 : 0;
}

std::int64_t sbpInitialCapacity(const std::string& path) { return compactRecordCapacity(path, true); }
std::int64_t binInitialCapacity(const std::string& path) { return compactRecordCapacity(path, false); }

std::unique_ptr<RecordReader> makeSbpReader() { return std::make_unique<CompactRecordFileReader>(true); }
std::unique_ptr<RecordReader> makeBinReader() { return std::make_unique<CompactRecordFileReader>(false); }

}  // namespace velarun
