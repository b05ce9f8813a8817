/*
 * Finds the header by its marker bytes 0xD0 0x0A and skips it, then reads typed records. A 2-byte
 * little-endian type selects a 133-byte satellite record; every other type is read as 52 bytes.
 * Satellite and position records carry a time, and records of the same time fill one shared fix
 * workspace. startFixRecord commits the pending fix when the time changes. Records of other types
 * are read and ignored, and the last pending fix is committed at the end.
 */
#include "velarun/readers/binary/OaoReader.h"

#include <array>

#include "libs/binary/Bytes.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/readers/ReaderMessages.h"

namespace velarun {

namespace {

constexpr std::size_t kHeaderSize = 512;
constexpr int kHeaderFirstByte = 0xD0;
constexpr int kHeaderSecondByte = 0x0A;

constexpr std::uint16_t kSatelliteRecord = 0x0AD7;
constexpr std::uint16_t kPositionRecord = 0x0AD4;
constexpr std::uint16_t kPositionRecordToo = 0x0AD5;
constexpr std::size_t kSatelliteRecordSize = 133;
constexpr std::size_t kRecordSize = 52;

constexpr std::size_t kFirstSatelliteAt = 13;
constexpr std::size_t kSatelliteEntrySize = 5;
constexpr int kSatelliteEntries = 24;
constexpr std::uint8_t kSatelliteUsed = 0x40;
constexpr std::uint8_t kSnrBits = 0x3F;

constexpr double kDegreesPerUnit = 1e-7;
constexpr double kMetresPerMm = 0.001;
constexpr double kMmPerSecondToKmh = 0.0036;
constexpr double kDegreesPerHeadingUnit = 1e-5;
constexpr double kAccuracyPerUnit = 0.01;
constexpr int kSatellitesForValidFix = 4;

// Finds the header by its first two bytes and reads it; the file then stands at the first record.
bool skipHeader(InputFile& file) {
    // Starting previous at -1 means the first byte alone can never complete the marker.
    int previous = -1;
    // A negative value from readByte ends the search, and the function returns false.
    for (int byte = file.readByte(); byte >= 0; previous = byte, byte = file.readByte()) {
        if (previous == kHeaderFirstByte && byte == kHeaderSecondByte) {
            std::array<std::uint8_t, kHeaderSize - 2> rest{};
            // The two marker bytes are already consumed, so the remaining 510 header bytes are
            // read and discarded.
            return file.read(rest.data(), rest.size());
        }
    }
    return false;
}

void applyValidity(int satellites, FixWorkspace& fix) {
    // Four or more satellites make the fix valid with mode 7; fewer give mode 3.
    fix.fixValid = satellites >= kSatellitesForValidFix;
    fix.fixMode = satellites >= kSatellitesForValidFix ? 7 : 3;
}

void applySatellites(ByteSpan record, FixWorkspace& fix) {
    int count = 0;
    for (int k = 0; k < kSatelliteEntries; ++k) {
        // There are 24 entries of 5 bytes starting at byte 13: PRN, flags, elevation, and a 16-bit
        // azimuth. The last entry ends at byte 133, the record size.
        const std::size_t at = kFirstSatelliteAt + static_cast<std::size_t>(k) * kSatelliteEntrySize;
        const std::uint8_t flags = readU8(record, at + 1);
        // An entry counts only if its used flag (0x40) is set and its SNR (the low 6 bits) is not
        // zero. Counted entries are packed into consecutive slots.
        if ((flags & kSatelliteUsed) == 0 || (flags & kSnrBits) == 0) continue;
        const auto slot = static_cast<std::size_t>(count++);
        fix.usedPrn[slot] = readU8(record, at);
        fix.viewPrn[slot] = readU8(record, at);
        fix.viewSnr[slot] = flags & kSnrBits;
        fix.viewElevation[slot] = readU8(record, at + 2);
        fix.viewAzimuth[slot] = readI16le(record, at + 3);
    }
    // The workspace is reused from fix to fix, so used PRNs left over from an earlier fix are
    // cleared.
    for (std::size_t slot = static_cast<std::size_t>(count); slot < fix.usedPrn.size(); ++slot) fix.usedPrn[slot] = 0;
    fix.inViewCount = count;
    // Both record types call applyValidity, so the record read last for a fix decides its
    // validity: here the count of used satellites, in applyPosition the logged satellite count.
    applyValidity(count, fix);
    // The masks are combined with |= because the satellite and position records of one fix add to
    // the same workspace.
    fix.gsaMask |= gsa::mode | gsa::fixType | gsa::usedList;
    fix.gsvMask |= gsv::count | gsv::prn | gsv::elevation | gsv::azimuth;
    fix.rmcMask |= rmc::status;
}

void applyPosition(ByteSpan record, FixWorkspace& fix) {
    fix.latitude = readI32le(record, 4) * kDegreesPerUnit;
    fix.longitude = readI32le(record, 8) * kDegreesPerUnit;
    // Altitude is converted from mm to m, and speed from mm/s to km/h.
    fix.altitude = readI32le(record, 12) * kMetresPerMm;
    fix.groundSpeed = readI32le(record, 16) * kMmPerSecondToKmh;
    fix.course = readI32le(record, 20) * kDegreesPerHeadingUnit;
    // The fix quality is 1 only when both low bits of byte 32 are set.
    fix.fixQuality = (readU8(record, 32) & 3) == 3 ? 1 : 0;
    fix.satsUsed = readU8(record, 33);
    applyValidity(fix.satsUsed, fix);
    fix.speedAccuracy = readU32le(record, 34) * kMmPerSecondToKmh;
    fix.courseAccuracy = readU32le(record, 46) * kDegreesPerHeadingUnit;
    // The logger keeps an accuracy estimate where other formats keep the DOP values.
    fix.pdop = readU16le(record, 50) * kAccuracyPerUnit;
    fix.hdopSecond = fix.pdop;
    fix.ggaMask |= gga::quality | gga::satellites | gga::altitude;
    fix.gsaMask |= gsa::mode | gsa::fixType | gsa::hdop;
    fix.rmcMask |= rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course;
}

}  // namespace

void OaoReader::read(InputFile& file, LoadContext& ctx) {
    if (!skipHeader(file)) {
        ctx.showMessage(reader_messages::kCannotReadBinary);
        return;
    }
    std::array<std::uint8_t, kSatelliteRecordSize> record{};
    while (!ctx.stopReading && file.read(record.data(), 2)) {
        const std::uint16_t type = readU16le(record, 0);
        // Any type other than the satellite record is read as a 52-byte record.
        const std::size_t size = type == kSatelliteRecord ? kSatelliteRecordSize : kRecordSize;
        // A truncated record ends the reading.
        if (!file.read(record.data() + 2, size - 2)) break;
        const ByteSpan bytes(record.data(), size);
        if (type == kSatelliteRecord) {
            // The satellite record holds its time at byte 4, the position record at byte 24.
            startFixRecord(readI64le(bytes, 4), ctx);
            applySatellites(bytes, ctx.fix);
        } else if (type == kPositionRecord || type == kPositionRecordToo) {
            startFixRecord(readI64le(bytes, 24), ctx);
            applyPosition(bytes, ctx.fix);
        }
    }
    // The last fix of the file has no later record to end it.
    if (ctx.fix.pending && !ctx.stopReading) ctx.commitFix();
}

// A record of another time than the pending fix ends that fix; this record starts the next.
void OaoReader::startFixRecord(std::int64_t timeMs, LoadContext& ctx) {
    // A commit happens only when a fix is pending and the time differs. The first record, or a
    // second record of the same time, only adds to the pending fix.
    if (ctx.fix.pending && timeMs != pendingTimeMs_) ctx.commitFix();
    ctx.fix.pending = true;
    ctx.fix.setTimeMs(timeMs);
    pendingTimeMs_ = timeMs;
}

}  // namespace velarun
