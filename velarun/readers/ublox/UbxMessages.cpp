/*
 * Maps UBX message class and ID pairs to payload length rules and decoders, each of which writes
 * its fields into the shared FixWorkspace at ctx.fix and raises session-wide flags. A reader looks
 * a frame up with findUbxMessageKind, checks lengthFits, calls isUsable when it is set, then calls
 * decode. Several decoders write the same fields (position, pdop, hdopSecond, speeds, fixValid,
 * fixMode), so within one fix the message decoded last wins, while the presence masks are OR-ed
 * and accumulate.
 */
#include "velarun/readers/ublox/UbxMessages.h"

#include <algorithm>
#include <cmath>

#include "velarun/model/PresenceMasks.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/ublox/EcefToGeodetic.h"

namespace velarun {

namespace {


// Class bytes and message IDs; one byte value can serve as a class in one role and an ID in
// another, as kLog and kTimeUtc do, because kKinds always matches the pair.
constexpr std::uint8_t kNav = 0x01;
constexpr std::uint8_t kLog = 0x21;
constexpr std::uint8_t kPosEcef = 0x01;
constexpr std::uint8_t kPosLlh = 0x02;
constexpr std::uint8_t kDop = 0x04;
constexpr std::uint8_t kSol = 0x06;
constexpr std::uint8_t kPvt = 0x07;
constexpr std::uint8_t kVelEcef = 0x11;
constexpr std::uint8_t kVelNed = 0x12;
constexpr std::uint8_t kTimeUtc = 0x21;
constexpr std::uint8_t kSvInfo = 0x30;
constexpr std::uint8_t kSat = 0x35;
constexpr std::uint8_t kBatch = 0x11;

constexpr double kCmPerSToKmh = 0.036;
constexpr double kMmPerSToKmh = 0.0036;
constexpr int kMaxSatelliteBlocks = 32;

constexpr std::uint32_t kSolutionGga = gga::quality | gga::satellites | gga::altitude;

// Fix quality, validity and mode from a solution's fix type and satellite count.
void setSolutionStatus(int fixType, int satellites, FixWorkspace& fix) {
    // Only the low two bits count: fix types 3 and 7 give quality 1, type 2 gives 0. Four or more
    // satellites make the fix valid with mode 7; fewer give mode 3.
    fix.fixQuality = (fixType & 3) == 3 ? 1 : 0;
    fix.satsUsed = satellites;
    fix.fixValid = satellites > 3;
    fix.fixMode = satellites > 3 ? 7 : 3;
}

double vectorLength(std::int32_t x, std::int32_t y, std::int32_t z) {
    const double dx = x;
    const double dy = y;
    const double dz = z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// UTC from calendar fields plus signed nanoseconds, rounded to the millisecond.
std::int64_t utcMs(ByteSpan p, std::size_t yearAt, std::size_t nanoAt) {
    const std::int64_t seconds = utcSeconds(readU16le(p, yearAt), readU8(p, yearAt + 2), readU8(p, yearAt + 3),
                                            readU8(p, yearAt + 4), readU8(p, yearAt + 5), readU8(p, yearAt + 6));
    // Calendar fields lie at yearAt (16-bit year) and the six bytes after it. Example: 999,600,000
    // ns gives 999.6 + 0.5 = 1000.1, truncated to 1000 ms, which carries into the next second.
    return seconds * 1000 + static_cast<std::int64_t>(readI32le(p, nanoAt) * 1e-6 + 0.5);
}

// Headings with an accuracy make the course errors usable; these messages carry no vertical
// speed error, so the document has none either.
void noteCourseAccuracy(const FixWorkspace& fix, LoadContext& ctx) {
    // Course accuracy is a one-way flag that a later zero accuracy leaves set, while the vertical
    // speed flag is cleared on every call.
    if (fix.courseAccuracy > 0.0) ctx.session().hasCourseAccuracy = true;
    ctx.session().hasVerticalSpeedAccuracy = false;
}

void decodePosEcef(ByteSpan p, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    fix.ecefX = readI32le(p, 4) * 0.01;
    fix.ecefY = readI32le(p, 8) * 0.01;
    fix.ecefZ = readI32le(p, 12) * 0.01;
    fix.pdop = readU32le(p, 16) * 0.01;
    fix.gsaMask |= gsa::pdop;
}

void decodePosLlh(ByteSpan p, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    // Degrees in units of 1e-7, e.g. 473977420 gives 47.397742; offset 12 is not read, and
    // altitude comes from offset 16 in millimetres.
    fix.longitude = readI32le(p, 4) * 1e-7;
    fix.latitude = readI32le(p, 8) * 1e-7;
    fix.altitude = readI32le(p, 16) * 0.001;
    fix.hdopSecond = readU32le(p, 20) * 0.001;
    fix.vdop = readU32le(p, 24) * 0.001;
    fix.ggaMask |= gga::altitude;
    fix.gsaMask |= gsa::hdop;
    fix.rmcMask |= rmc::latitude | rmc::longitude;
}

void decodeDop(ByteSpan p, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    // Hundredths, e.g. 150 gives 1.5; hdopFix is written only here, so NAV-SOL or PVT in the same
    // fix leaves it alone.
    fix.pdop = readU16le(p, 6) * 0.01;
    fix.vdop = readU16le(p, 10) * 0.01;
    fix.hdopFix = readU16le(p, 12) * 0.01;
    fix.ggaMask |= gga::hdop;
    fix.gsaMask |= gsa::vdop;
}

void decodeSol(ByteSpan p, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    setSolutionStatus(readU8(p, 10), readU8(p, 47), fix);
    fix.ecefX = readI32le(p, 12) * 0.01;
    fix.ecefY = readI32le(p, 16) * 0.01;
    fix.ecefZ = readI32le(p, 20) * 0.01;
    // Position comes only from ECEF here, so it overwrites whatever NAV-POSLLH set earlier in the
    // same fix.
    const GeodeticPosition position = ecefToGeodetic(fix.ecefX, fix.ecefY, fix.ecefZ);
    fix.latitude = position.latitude;
    fix.longitude = position.longitude;
    fix.altitude = position.altitude;
    // The velocity vector (300, 400, 0) cm/s has length 500 cm/s, and 500 × 0.036 gives 18 km/h.
    fix.speed3dSolution = vectorLength(readI32le(p, 28), readI32le(p, 32), readI32le(p, 36)) * kCmPerSToKmh;
    fix.speedAccuracy3d = readU32le(p, 40) * kCmPerSToKmh;
    fix.pdop = readU16le(p, 44) * 0.01;
    fix.hdopSecond = fix.pdop;
    if (fix.speedAccuracy3d > 0.0) ctx.session().hasSpeedAccuracy = true;
    fix.ggaMask |= kSolutionGga;
    fix.gsaMask |= gsa::mode | gsa::fixType | gsa::pdop | gsa::hdop;
    fix.rmcMask |= rmc::status | rmc::latitude | rmc::longitude | rmc::speed;
}

// NAV-PVT, and LOG-BATCH whose fields lie `shift` bytes further on.
void decodePvtFields(ByteSpan p, std::size_t shift, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    fix.setTimeMs(utcMs(p, shift + 4, shift + 16));
    setSolutionStatus(readU8(p, shift + 20), readU8(p, shift + 23), fix);
    fix.longitude = readI32le(p, shift + 24) * 1e-7;
    fix.latitude = readI32le(p, shift + 28) * 1e-7;
    fix.altitude = readI32le(p, shift + 32) * 0.001;
    // This pdop uses a 0.001 scale, e.g. 1500 gives 1.5, and hdopSecond becomes a fifth of it,
    // 0.3.
    fix.pdop = readU32le(p, shift + 40) * 0.001;
    fix.hdopSecond = 0.2 * fix.pdop;
    // Signed mm/s: 1000 gives 3.6 km/h; course 9000000 in 1e-5 degrees gives 90.
    fix.groundSpeed = readI32le(p, shift + 60) * kMmPerSToKmh;
    fix.course = readI32le(p, shift + 64) * 1e-5;
    fix.speedAccuracy = readU32le(p, shift + 68) * kMmPerSToKmh;
    fix.courseAccuracy = readU32le(p, shift + 72) * 1e-5;
    fix.verticalSpeedAccuracy = 0.0;
    noteCourseAccuracy(fix, ctx);
    fix.ggaMask |= kSolutionGga;
    fix.gsaMask |= gsa::mode | gsa::fixType | gsa::hdop;
    fix.rmcMask |= rmc::status | rmc::latitude | rmc::longitude | rmc::speed | rmc::course;
}

void decodePvt(ByteSpan p, LoadContext& ctx) { decodePvtFields(p, 0, ctx); }
// LOG-BATCH has the PVT fields four bytes later, matching its kKinds lengths of 92/100 and
// time-of-week offset of 4.
void decodeBatch(ByteSpan p, LoadContext& ctx) { decodePvtFields(p, 4, ctx); }

void decodeVelEcef(ByteSpan p, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    fix.speed3dEcef = vectorLength(readI32le(p, 4), readI32le(p, 8), readI32le(p, 12)) * kCmPerSToKmh;
    fix.speedAccuracyEcef = readU32le(p, 16) * kCmPerSToKmh;
    if (fix.speedAccuracyEcef > 0.0) ctx.session().hasSpeedAccuracy = true;
    fix.rmcMask |= rmc::speed;
}

void decodeVelNed(ByteSpan p, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    // Unsigned cm/s here, unlike the signed mm/s of PVT: 500 gives 18 km/h.
    fix.groundSpeed = readU32le(p, 20) * kCmPerSToKmh;
    fix.course = readI32le(p, 24) * 1e-5;
    fix.speedAccuracy = readU32le(p, 28) * kCmPerSToKmh;
    fix.courseAccuracy = readU32le(p, 32) * 1e-5;
    fix.verticalSpeedAccuracy = 0.0;
    if (fix.speedAccuracy > 0.0) ctx.session().hasSpeedAccuracy = true;
    noteCourseAccuracy(fix, ctx);
    fix.rmcMask |= rmc::speed | rmc::course;
}

// Bit 0 of the flags byte at offset 19; when it is clear, the message is dropped before it can
// open or join an epoch.
bool hasValidTimeOfWeek(ByteSpan p) { return (readU8(p, 19) & 0x01) != 0; }

void decodeTimeUtc(ByteSpan p, LoadContext& ctx) { ctx.fix.setTimeMs(utcMs(p, 12, 8)); }

// Offsets inside each 12-byte satellite block, which starts at payload offset 8; countOffset lies
// in the 8-byte header, and usedBit is the mask tested in the flags byte.
struct SatelliteBlockLayout {
    std::size_t countOffset;
    std::size_t id;
    std::size_t snr;
    std::size_t elevation;
    std::size_t azimuth;
    std::size_t flags;
    std::uint8_t usedBit;
};

constexpr SatelliteBlockLayout kSvInfoLayout{4, 1, 4, 5, 6, 2, 0x01};
constexpr SatelliteBlockLayout kSatLayout{5, 1, 2, 3, 4, 8, 0x08};

// Satellites with a signal fill the in-view slots in order; those used in the fix also form
// the used list.
void decodeSatellites(ByteSpan p, const SatelliteBlockLayout& layout, LoadContext& ctx) {
    FixWorkspace& fix = ctx.fix;
    // Cleared first so that satellites from an earlier list in the same fix do not linger past
    // this message's count.
    fix.viewPrn.fill(0);
    fix.viewSnr.fill(0);
    fix.viewElevation.fill(0);
    fix.viewAzimuth.fill(0);
    fix.usedPrn.fill(0);
    const int blocks = std::min<int>(readU8(p, layout.countOffset), kMaxSatelliteBlocks);
    std::size_t inView = 0;
    std::size_t used = 0;
    for (int k = 0; k < blocks; ++k) {
        // Block k starts at 8 + 12k, e.g. block 2 at 32.
        const std::size_t block = 8 + 12 * static_cast<std::size_t>(k);
        const std::uint8_t id = readU8(p, block + layout.id);
        const std::uint8_t snr = readU8(p, block + layout.snr);
        // A satellite with ID 0 or no signal joins neither list, so both counts can be below the
        // block count.
        if (id == 0 || snr == 0) continue;
        fix.viewPrn[inView] = id;
        fix.viewSnr[inView] = snr;
        fix.viewElevation[inView] = readI8(p, block + layout.elevation);
        fix.viewAzimuth[inView] = readI16le(p, block + layout.azimuth);
        ++inView;
        if (readU8(p, block + layout.flags) & layout.usedBit) fix.usedPrn[used++] = id;
    }
    fix.inViewCount = static_cast<std::int32_t>(inView);
    // Validity and mode follow the used count here, overwriting what an earlier solution message
    // set; satsUsed is left untouched.
    fix.fixValid = used > 3;
    fix.fixMode = used > 3 ? 7 : 3;
    fix.gsaMask |= gsa::mode | gsa::fixType | gsa::usedList;
    fix.gsvMask |= gsv::count | gsv::prn | gsv::elevation | gsv::azimuth;
    fix.rmcMask |= rmc::status;
}

void decodeSvInfo(ByteSpan p, LoadContext& ctx) { decodeSatellites(p, kSvInfoLayout, ctx); }
void decodeSat(ByteSpan p, LoadContext& ctx) { decodeSatellites(p, kSatLayout, ctx); }

// Columns: class, ID, two accepted payload lengths, count offset (set only for the satellite
// lists, whose lengths are 0), time-of-week offset, optional usability check, decoder.
constexpr UbxMessageKind kKinds[] = {
    {kNav, kPosEcef, 20, 20, 0, 0, nullptr, &decodePosEcef},
    {kNav, kPosLlh, 28, 28, 0, 0, nullptr, &decodePosLlh},
    {kNav, kDop, 18, 18, 0, 0, nullptr, &decodeDop},
    {kNav, kSol, 52, 52, 0, 0, nullptr, &decodeSol},
    {kNav, kPvt, 84, 92, 0, 0, nullptr, &decodePvt},
    {kLog, kBatch, 92, 100, 0, 4, nullptr, &decodeBatch},
    {kNav, kVelEcef, 20, 20, 0, 0, nullptr, &decodeVelEcef},
    {kNav, kVelNed, 36, 36, 0, 0, nullptr, &decodeVelNed},
    {kNav, kTimeUtc, 20, 20, 0, 0, &hasValidTimeOfWeek, &decodeTimeUtc},
    {kNav, kSvInfo, 0, 0, kSvInfoLayout.countOffset, 0, nullptr, &decodeSvInfo},
    {kNav, kSat, 0, 0, kSatLayout.countOffset, 0, nullptr, &decodeSat},
};

}  // namespace

bool UbxMessageKind::lengthFits(ByteSpan payload) const {
    // The size is checked against 8 before the count byte is read, and every countOffset is below
    // 8. Example: count 10 needs exactly 128 bytes.
    if (countOffset != 0)
        return payload.size() >= 8 && payload.size() == 8 + 12 * std::size_t{readU8(payload, countOffset)};
    return payload.size() == length || payload.size() == otherLength;
}

const UbxMessageKind* findUbxMessageKind(std::uint8_t messageClass, std::uint8_t id) {
    for (const UbxMessageKind& kind : kKinds)
        if (kind.messageClass == messageClass && kind.id == id) return &kind;
    return nullptr;
}

bool isUbxSolution(std::uint8_t messageClass, std::uint8_t id) {
    // LOG-BATCH also carries a solution but is not counted.
    return messageClass == kNav && (id == kSol || id == kPvt);
}

}  // namespace velarun
