/*
 * Writes fixes as SBP binary. On the first write(), the header goes out with the sampling period
 * rounded to whole milliseconds. After that, each valid fix becomes one compact record, with speed
 * and speed accuracy in km/h and the PRNs of the first used sky satellites. Void fixes are
 * dropped.
 */
#include "sessiongen/SbpWriter.h"

#include <cmath>

#include "libs/binary/CompactRecordWriting.h"
#include "libs/binary/SbpHeaderWriting.h"

namespace velarun::sessiongen {

namespace {

constexpr const char* kUserName = "VELARUNGEN";
constexpr const char* kSerialNo = "0";
constexpr const char* kFirmware = "velarun-gen";
constexpr double kKmhPerMs = 3.6;

}  // namespace

SbpWriter::SbpWriter(TextSink& sink, const Sky& sky, double periodMs)
    : sink_(sink), sky_(sky), intervalMs_(static_cast<int>(std::lround(periodMs))) {}

void SbpWriter::write(const Fix& fix) {
    if (!headerWritten_) {
        const SbpHeaderBytes header = encodeSbpHeader(kUserName, kSerialNo, intervalMs_, kFirmware);
        sink_.write(reinterpret_cast<const char*>(header.data()), header.size());
        headerWritten_ = true;
    }
    // The header is written before this check, so a session of only void fixes still yields a
    // header.
    if (!fix.valid) return;
    CompactFixValues values;
    values.timeMs = fix.timeMs;
    values.latitude = fix.latitudeDeg;
    values.longitude = fix.longitudeDeg;
    values.altitude = fix.altitudeM;
    values.groundSpeed = fix.speedMs * kKmhPerMs;
    values.course = fix.courseDeg;
    values.hdop = fix.hdop;
    values.satsUsed = fix.satsUsed;
    // The PRN list is capped at Sky::kMaxSatellites, even if satsUsed is larger.
    for (int k = 0; k < fix.satsUsed && k < Sky::kMaxSatellites; ++k)
        values.usedPrn[static_cast<std::size_t>(k)] = sky_.satellites[static_cast<std::size_t>(k)].prn;
    // Speed accuracy is converted from m/s to km/h, the same unit as groundSpeed: 0.5 m/s becomes
    // 1.8.
    values.speedAccuracy = fix.sdopMs * kKmhPerMs;
    const CompactRecordBytes record = encodeCompactRecord(compactRecordFromValues(values));
    sink_.write(reinterpret_cast<const char*>(record.data()), record.size());
}

}  // namespace velarun::sessiongen
