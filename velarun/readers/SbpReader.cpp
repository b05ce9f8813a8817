#include "velarun/readers/SbpReader.h"


#include "velarun/load/LoadMessages.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/BinaryReaderMessages.h"
#include "velarun/readers/CompactRecord.h"
#include "velarun/readers/SbpHeader.h"

namespace velarun {

namespace {

constexpr double kCmPerSToKmh = 0.036;
// Bit 31 alone in the used-satellite mask stands for "PRN unknown" (the writers set it for
// PRNs they cannot place), so such a mask carries no list.
constexpr std::uint32_t kUnknownPrnBit = 0x80000000u;

// The record's satellite and fix fields, as a receiver's fix-data and DOP sentences would give them.
void decodeSatellites(const CompactRecord& record, FixWorkspace& fix) {
    fix.usedPrn.fill(0);
    const std::uint32_t mask = record.usedSatelliteMask;
    int listed = 0;
    if (mask != kUnknownPrnBit) {
        for (int bit = 0; bit < 32; ++bit)
            if (mask & (1u << bit)) fix.usedPrn[static_cast<std::size_t>(listed++)] = bit + 1;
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

void decodeRecord(const CompactRecord& record, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    const CompactDateTime t = unpackCompactDateTime(record.packedDateTime);
    fix.setTimeMs(utcSeconds(t.year, t.month, t.day, t.hour, t.minute, 0) * 1000 + record.millisecondOfMinute);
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
bool isPadding(const CompactRecordBytes& bytes) {
    for (const std::uint8_t b : bytes)
        if (b != 0xFF) return false;
    return true;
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
    std::uint32_t lastAccepted = 0;
    CompactRecordBytes bytes;
    while (!ctx.stopReading && file.read(bytes.data(), bytes.size())) {
        if (isPadding(bytes)) continue;
        const CompactRecord record = decodeCompactRecord(bytes);
        // Records dated before the last accepted one are dropped once the segment has begun.
        if (ctx.pointsInSegment > 1 && record.packedDateTime < lastAccepted) continue;
        lastAccepted = record.packedDateTime;
        decodeRecord(record, ctx);
        ctx.fix.rmcMask = rmc::time | rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course | rmc::date;
        ctx.fix.fixValid = true;
        ctx.commitFix();
    }
    if (ctx.session().pointCount() == pointsBefore) ctx.showMessage(binary_messages::kCannotRead);
}

std::unique_ptr<RecordReader> makeSbpReader() { return std::make_unique<CompactRecordFileReader>(true); }
std::unique_ptr<RecordReader> makeBinReader() { return std::make_unique<CompactRecordFileReader>(false); }

}  // namespace velarun
