#include "velarun/readers/fit/FitReader.h"

#include <vector>

#include "velarun/model/PresenceMasks.h"
#include "velarun/readers/fit/FitDecoder.h"

namespace velarun {

namespace {

constexpr std::int64_t kFitEpochSeconds = 631065600;  // 1989-12-31 00:00:00 UTC
constexpr double kDegreesPerSemicircle = 180.0 / 2147483648.0;
constexpr double kMetresPerSecondToKmh = 3.6;
constexpr double kHdopPerUnit = 0.2;
constexpr double kAltitudePerUnit = 0.2;
constexpr double kAltitudeOffset = 500.0;
constexpr double kDegreesPerHeadingUnit = 0.1;
constexpr std::int32_t kFileIntervalMs = 1000;
constexpr int kMostSatellites = 32;

void commitRecord(const FitRecord& record, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    fix.setTimeMs((kFitEpochSeconds + record.time) * 1000);
    fix.latitude = record.latitude * kDegreesPerSemicircle;
    fix.longitude = record.longitude * kDegreesPerSemicircle;
    fix.groundSpeed = record.speed * kMetresPerSecondToKmh;
    fix.fixValid = true;
    fix.fixQuality = 1;
    fix.ggaMask = gga::quality;
    // Like every record reader, a record that lacks a value leaves the workspace's one in place
    // (the commit clears only altitude, the RMC mask and the ground speed): a record with heading
    // 0 or no satellite count keeps the course and count of the record before it.
    if (record.satellites >= 1 && record.satellites <= kMostSatellites) {
        fix.satsUsed = record.satellites;
        fix.ggaMask |= gga::satellites;
    }
    if (record.hdop != 0) {
        fix.hdopFix = record.hdop * kHdopPerUnit;
        fix.ggaMask |= gga::hdop;
    }
    if (record.altitude != 0) {
        fix.altitude = record.altitude * kAltitudePerUnit - kAltitudeOffset;
        fix.ggaMask |= gga::altitude;
    }
    fix.rmcMask = rmc::time | rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::date;
    if (record.heading != 0) {
        fix.course = record.heading * kDegreesPerHeadingUnit;
        fix.rmcMask |= rmc::course;
    }
    ctx.commitFix();
}

}  // namespace

void FitReader::read(InputFile& file, LoadContext& ctx) {
    ctx.session().sampleIntervalMs[static_cast<std::size_t>(ctx.fileIndex())] = kFileIntervalMs;
    // Read to the end rather than by the file's size, so that a pipe gives the same points.
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (std::size_t got; (got = file.readSome(chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    if (bytes.empty()) return;
    for (const FitRecord& record : decodeFit(bytes).records) {
        if (ctx.stopReading) break;
        commitRecord(record, ctx);
    }
}

}  // namespace velarun
