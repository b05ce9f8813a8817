/*
 * Reads fixed 40-byte little-endian records one after another. Each record is decoded into the
 * load context's fix workspace and committed, until a read fails or the context sets stopReading.
 * ubzInitialCapacity estimates the number of points from the file size.
 */
#include "velarun/readers/UbzReader.h"

#include <array>
#include <filesystem>

#include "velarun/model/PresenceMasks.h"
#include "libs/binary/Bytes.h"

namespace velarun {

namespace {

using namespace bytes;

constexpr std::size_t kRecordSize = 40;
constexpr double kMmPerSToKmh = 0.0036;

void decodeRecord(ConstBytes r, FixWorkspace& fix) {
    // Byte 7 counts 4 ms steps within the second: bytes 12 and 125 give 12.5 s.
    const double seconds = u8(r, 6) + u8(r, 7) * 0.004;
    // The year is stored in full at bytes 0-1 and passed as years since 2000, so 2023 gives 23.
    fix.setDateAndClock(u8(r, 3), u8(r, 2), u16le(r, 0) - 2000, u8(r, 4), u8(r, 5), seconds);
    // The fix quality is 1 only when both low bits of byte 8 are set.
    fix.fixQuality = (u8(r, 8) & 3) == 3 ? 1 : 0;
    const int satellites = u8(r, 9);
    fix.satsUsed = satellites;
    // More than three satellites makes the fix valid with mode 7; three or fewer give an invalid
    // fix with mode 3.
    fix.fixValid = satellites > 3;
    fix.fixMode = satellites > 3 ? 7 : 3;
    fix.longitude = i32le(r, 10) * 1e-7;
    fix.latitude = i32le(r, 14) * 1e-7;
    fix.altitude = i32le(r, 18) * 0.001;
    // mm/s times 0.0036 gives km/h: 10000 mm/s becomes 36 km/h.
    fix.groundSpeed = i32le(r, 26) * kMmPerSToKmh;
    fix.course = i32le(r, 30) * 1e-5;
    fix.speedAccuracy = u32le(r, 34) * kMmPerSToKmh;
    fix.pdop = u16le(r, 38) * 0.01;
    // The record has a single DOP value, and it fills both HDOP fields.
    fix.hdopFix = fix.pdop;
    fix.hdopSecond = fix.pdop;
    fix.ggaMask = gga::quality | gga::satellites | gga::altitude;
    fix.gsaMask = gsa::mode | gsa::fixType | gsa::hdop;
    fix.rmcMask = rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course;
}

}  // namespace

void UbzReader::read(InputFile& file, LoadContext& ctx) {
    std::array<std::uint8_t, kRecordSize> record;
    // The loop ends at the first failed read, so reading stops at the end of the file.
    while (!ctx.stopReading && file.read(record.data(), record.size())) {
        decodeRecord(record, ctx.fix);
        ctx.commitFix();
    }
}

std::int64_t ubzInitialCapacity(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The integer division ignores any partial record: a 1000-byte file gives 25. If the size
    // cannot be read, the estimate is 0.
    return error ? 0 : static_cast<std::int64_t>(size / kRecordSize);
}

}  // namespace velarun
