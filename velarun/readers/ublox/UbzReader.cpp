/*
 * Reads a stream of fixed 40-byte records, decoding each straight into ctx.fix and committing it
 * before the next read, until stopReading is set or file.read returns false. Presence masks are
 * assigned rather than OR-ed, so each record states its own fields. The initial capacity is the
 * file size divided by 40, e.g. 4010 bytes give 100.
 */
#include "velarun/readers/ublox/UbzReader.h"

#include <array>
#include <filesystem>

#include "libs/binary/Bytes.h"
#include "velarun/model/PresenceMasks.h"

namespace velarun {

namespace {


constexpr std::size_t kRecordSize = 40;
constexpr double kMmPerSToKmh = 0.0036;

void decodeRecord(ByteSpan r, FixWorkspace& fix) {
    // Byte 7 counts 4 ms steps: 12 and 125 give 12.5 seconds.
    const double seconds = readU8(r, 6) + readU8(r, 7) * 0.004;
    fix.setDateAndClock(readU8(r, 3), readU8(r, 2), readU16le(r, 0) - 2000, readU8(r, 4), readU8(r, 5), seconds);
    fix.fixQuality = (readU8(r, 8) & 3) == 3 ? 1 : 0;
    const int satellites = readU8(r, 9);
    fix.satsUsed = satellites;
    fix.fixValid = satellites > 3;
    fix.fixMode = satellites > 3 ? 7 : 3;
    fix.longitude = readI32le(r, 10) * 1e-7;
    fix.latitude = readI32le(r, 14) * 1e-7;
    fix.altitude = readI32le(r, 18) * 0.001;
    fix.groundSpeed = readI32le(r, 26) * kMmPerSToKmh;
    fix.course = readI32le(r, 30) * 1e-5;
    fix.speedAccuracy = readU32le(r, 34) * kMmPerSToKmh;
    fix.pdop = readU16le(r, 38) * 0.01;
    // Only one DOP value is read, and both HDOP fields repeat it.
    fix.hdopFix = fix.pdop;
    fix.hdopSecond = fix.pdop;
    fix.ggaMask = gga::quality | gga::satellites | gga::altitude;
    fix.gsaMask = gsa::mode | gsa::fixType | gsa::hdop;
    fix.rmcMask = rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course;
}

}  // namespace

void UbzReader::read(InputFile& file, LoadContext& ctx) {
    std::array<std::uint8_t, kRecordSize> record;
    while (!ctx.stopReading && file.read(record.data(), record.size())) {
        decodeRecord(record, ctx.fix);
        ctx.commitFix();
    }
}

std::int64_t ubzInitialCapacity(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size / kRecordSize);
}

}  // namespace velarun
