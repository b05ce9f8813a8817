#pragma once

#include <array>
#include <cstdint>

#include "velarun/model/SatelliteStore.h"

namespace velarun {

// The fix being assembled by a record-oriented reader. It is cleared when a file starts and
// otherwise carries its values over from fix to fix: a value a reader does not deliver again
// stays what it was (the commit clears only altitude, rmcMask and, for most formats, the
// ground speed).
struct FixWorkspace {
    // Time: either a UTC date and clock time (converted at the commit) or milliseconds.
    bool timeIsDateAndClock = false;
    int day = 0;
    int month = 0;
    int year2 = 0;  // years since 2000
    int hours = 0;
    int minutes = 0;
    double seconds = 0.0;
    std::int64_t timeMs = 0;

    double latitude = 0.0;
    double longitude = 0.0;
    double altitude = 0.0;
    double groundSpeed = 0.0;
    double verticalSpeed = 0.0;
    double course = 0.0;
    double hdopFix = 0.0;     // fix-data HDOP (ggaMask 0x20)
    double hdopSecond = 0.0;  // second source (gsaMask 0x10)
    double vdop = 0.0;
    double pdop = 0.0;
    double ecefX = 0.0;
    double ecefY = 0.0;
    double ecefZ = 0.0;
    double speedAccuracy = 0.0;
    double speedAccuracy3d = 0.0;
    double speedAccuracyEcef = 0.0;
    double verticalSpeedAccuracy = 0.0;
    double courseAccuracy = 0.0;
    double speed3dSolution = 0.0;
    double speed3dEcef = 0.0;
    double deviceSpeed2 = 0.0;
    double deviceValue2 = 0.0;

    std::int32_t satsUsed = 0;
    std::array<std::int32_t, kSatelliteSlots> usedPrn{};
    std::int32_t inViewCount = 0;
    std::array<std::int32_t, kSatelliteSlots> viewPrn{};
    std::array<std::int32_t, kSatelliteSlots> viewSnr{};
    std::array<std::int32_t, kSatelliteSlots> viewElevation{};
    std::array<std::int32_t, kSatelliteSlots> viewAzimuth{};

    std::uint32_t ggaMask = 0;
    std::uint32_t gsaMask = 0;
    std::uint32_t rmcMask = 0;
    std::uint32_t gsvMask = 0;

    bool fixValid = false;
    int fixQuality = 0;  // 0 none, 1 GPS, 2 differential
    int fixMode = 0;     // 1 for automatic + 2 x fix type (7 = automatic 3-D)
    bool pending = false;

    void setDateAndClock(int dayOfMonth, int monthOfYear, int yearsSince2000, int hour, int minute, double second) {
        timeIsDateAndClock = true;
        day = dayOfMonth;
        month = monthOfYear;
        year2 = yearsSince2000;
        hours = hour;
        minutes = minute;
        seconds = second;
    }
    void setTimeMs(std::int64_t ms) {
        timeIsDateAndClock = false;
        timeMs = ms;
    }
};

}  // namespace velarun
