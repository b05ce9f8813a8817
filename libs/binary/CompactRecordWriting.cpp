/*
 * Turns one fix in track-model units into the raw fields of a compact record. The time is split
 * into a packed calendar word and a millisecond of the minute. storedInteger rounds and clamps
 * each scaled value, and the used PRNs become a bit mask.
 */
#include "libs/binary/CompactRecordWriting.h"

#include <algorithm>

#include "libs/calendar/Calendar.h"

namespace velarun {

namespace {

constexpr std::int64_t kMsPerMinute = 60000;
// PRNs outside 1..32 have no bit of their own.
constexpr std::uint32_t kUnknownPrnBit = 0x80000000u;

std::uint32_t usedSatelliteMask(const CompactFixValues& fix) {
    std::uint32_t mask = 0;
    // Only the first satsUsed PRNs count, and never more than the 32 slots. PRN 5 sets bit 4,
    // while PRN 0 or PRN 40 sets bit 31, the same bit as PRN 32.
    const int listed = std::clamp(fix.satsUsed, 0, static_cast<int>(fix.usedPrn.size()));
    for (int k = 0; k < listed; ++k) {
        const int prn = fix.usedPrn[static_cast<std::size_t>(k)];
        mask |= (prn >= 1 && prn <= 32) ? (1u << (prn - 1)) : kUnknownPrnBit;
    }
    return mask;
}

}  // namespace

CompactRecord compactRecordFromValues(const CompactFixValues& fix) {
    CompactRecord r;
    const CalendarTime t = calendarFromMs(fix.timeMs);
    r.hdopTimes5 = storedInteger<std::uint8_t>(fix.hdop * 5);
    r.satellites = static_cast<std::uint8_t>(fix.satsUsed & 0xFF);
    // The second % keeps times before 1970 in range: -1 ms gives -1 + 60000 = 59999.
    r.millisecondOfMinute = static_cast<std::uint16_t>(((fix.timeMs % kMsPerMinute) + kMsPerMinute) % kMsPerMinute);
    r.packedDateTime = packCompactDateTime({t.year, t.month, t.day, t.hour, t.minute, t.second});
    r.usedSatelliteMask = usedSatelliteMask(fix);
    r.latitudeE7 = storedInteger<std::int32_t>(fix.latitude * 10000000);
    r.longitudeE7 = storedInteger<std::int32_t>(fix.longitude * 10000000);
    r.altitudeCm = storedInteger<std::int32_t>(fix.altitude * 100);
    // km/h to cm/s: 36 km/h gives 3600 / 3.6 = 1000.
    r.speedCmPerS = storedInteger<std::uint16_t>(fix.groundSpeed * 100 / 3.6);
    r.courseTimes100 = storedInteger<std::uint16_t>(fix.course * 100);
    r.climbCmPerS = storedInteger<std::int16_t>(fix.verticalSpeed * 100 / 3.6);
    r.speedErrorCmPerS = storedInteger<std::uint8_t>(fix.speedAccuracy / 0.036);
    r.verticalSpeedErrorCmPerS = storedInteger<std::uint8_t>(fix.verticalSpeedAccuracy / 0.036);
    return r;
}

}  // namespace velarun
