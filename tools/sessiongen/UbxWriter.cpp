/*
 * Encodes each fix as a UBX NAV-PVT message and writes the framed bytes to the sink. One 92-byte
 * payload buffer is reused for every fix. It is zeroed first, so any field that is not set stays
 * zero, and then filled at fixed little-endian offsets. Time is written twice: as GPS time of week
 * and as UTC calendar fields. Accuracy fields are derived from the fix's HDOP and speed accuracy
 * rather than stored directly.
 */
#include "sessiongen/UbxWriter.h"

#include <algorithm>
#include <cmath>

#include "libs/binary/Bytes.h"
#include "sessiongen/CivilTime.h"
#include "sessiongen/Geodesy.h"
#include "velarun/readers/ublox/UbxFrame.h"

namespace velarun::sessiongen {

namespace {

constexpr std::uint8_t kNavClass = 0x01;
constexpr std::uint8_t kPvtId = 0x07;
// GPS time started 1980-01-06 and is 18 s ahead of UTC (since 2017).
constexpr std::int64_t kGpsEpochMs = 315964800000;
constexpr std::int64_t kGpsLeadMs = 18000;
constexpr std::int64_t kMsPerWeek = 604800000;
constexpr std::uint8_t kDateTimeResolved = 0x07;  // valid date, valid time, fully resolved
constexpr double kMetresAccuracyPerHdop = 5.0;
constexpr double kMaxHeadingAccuracyDeg = 180.0;

std::int32_t rounded(double value) { return static_cast<std::int32_t>(std::llround(value)); }

// Converts UTC milliseconds to GPS milliseconds, then reduces them to a week. The double modulo
// keeps the result in 0 to one week even for times before the GPS epoch, where % alone would give
// a negative value. A time exactly at the epoch gives 18000.
std::uint32_t timeOfWeekMs(std::int64_t timeMs) {
    const std::int64_t gpsMs = timeMs - kGpsEpochMs + kGpsLeadMs;
    return static_cast<std::uint32_t>(((gpsMs % kMsPerWeek) + kMsPerWeek) % kMsPerWeek);
}

}  // namespace

void UbxWriter::write(const Fix& fix) {
    // Every field not written below (reserved bytes, vertical velocity, and so on) must read as
    // zero, so the reused buffer is cleared first.
    std::fill(payload_.begin(), payload_.end(), 0);
    const CivilTime t = CivilTime::fromMs(fix.timeMs);
    putU32le(payload_, 0, timeOfWeekMs(fix.timeMs));
    putU16le(payload_, 4, static_cast<std::uint16_t>(t.year));
    putU8(payload_, 6, static_cast<std::uint8_t>(t.month));
    putU8(payload_, 7, static_cast<std::uint8_t>(t.day));
    putU8(payload_, 8, static_cast<std::uint8_t>(t.hour));
    putU8(payload_, 9, static_cast<std::uint8_t>(t.minute));
    putU8(payload_, 10, static_cast<std::uint8_t>(t.second));
    putU8(payload_, 11, kDateTimeResolved);
    // The field holds the fraction of the second in nanoseconds; 999 ms gives 999000000, which
    // fits in 32 bits.
    putI32le(payload_, 16, t.millisecond * 1000000);
    // Fix type 3 is a 3D fix and flag bit 0 marks it as usable; an invalid fix gets neither.
    putU8(payload_, 20, fix.valid ? 3 : 0);
    putU8(payload_, 21, fix.valid ? 0x01 : 0x00);
    putU8(payload_, 23, static_cast<std::uint8_t>(fix.satsUsed));
    putI32le(payload_, 24, rounded(fix.longitudeDeg * 1e7));
    putI32le(payload_, 28, rounded(fix.latitudeDeg * 1e7));
    // Height above the ellipsoid and above mean sea level both get the same altitude, in
    // millimetres.
    putI32le(payload_, 32, rounded(fix.altitudeM * 1000.0));
    putI32le(payload_, 36, rounded(fix.altitudeM * 1000.0));
    const double horizontalAccuracyM = fix.hdop * kMetresAccuracyPerHdop;
    // HDOP 1.2 gives 6 m, written as 6000 mm; the vertical accuracy next is 1.5 times that, 9000
    // mm.
    putU32le(payload_, 40, static_cast<std::uint32_t>(rounded(horizontalAccuracyM * 1000.0)));
    putU32le(payload_, 44, static_cast<std::uint32_t>(rounded(horizontalAccuracyM * 1500.0)));
    const double course = fix.courseDeg * kRadiansPerDegree;
    // North velocity uses the cosine and east velocity the sine of the course, so a course of 90
    // degrees puts all the speed east.
    putI32le(payload_, 48, rounded(fix.speedMs * std::cos(course) * 1000.0));
    putI32le(payload_, 52, rounded(fix.speedMs * std::sin(course) * 1000.0));
    putI32le(payload_, 60, rounded(fix.speedMs * 1000.0));
    putI32le(payload_, 64, rounded(fix.courseDeg * 1e5));
    putU32le(payload_, 68, static_cast<std::uint32_t>(rounded(fix.sdopMs * 1000.0)));
    // The heading accuracy is the angle whose tangent is the speed accuracy over the speed, capped
    // at 180 degrees. For example, 0.5 m/s at 5 m/s gives about 5.7 degrees. A zero speed takes
    // the cap.
    const double headingAccuracyDeg =
        fix.speedMs > 0.0 ? std::min(kMaxHeadingAccuracyDeg, std::atan2(fix.sdopMs, fix.speedMs) / kRadiansPerDegree)
                          : kMaxHeadingAccuracyDeg;
    putU32le(payload_, 72, static_cast<std::uint32_t>(rounded(headingAccuracyDeg * 1e5)));
    // The DOP field has a 0.01 scale, so the value written is 1.5 times the HDOP.
    putU16le(payload_, 76, static_cast<std::uint16_t>(rounded(fix.hdop * 150.0)));
    const std::vector<std::uint8_t> frame = encodeUbxFrame(kNavClass, kPvtId, payload_);
    sink_.write(reinterpret_cast<const char*>(frame.data()), frame.size());
}

}  // namespace velarun::sessiongen
