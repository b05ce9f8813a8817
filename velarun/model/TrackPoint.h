#pragma once

#include <cstdint>

namespace velarun {

// One fix. Every scalar of a fix lives inline; the satellite slot arrays live in the
// session's SatelliteStore (see satelliteRef), because most points of a long session never
// carry them and keeping them inline would quadruple the size of the point array.
//
// The record is trivially copyable and all-zero means "empty": the point array is grown by
// zero-filled blocks and records are moved with memmove.
struct TrackPoint {
    std::uint32_t status;      // analysis bits: 1 used, 2 filtered, 4 irregular step
    std::uint8_t mark;         // 1 inside the gate corridor
    std::int32_t fixScore;     // 0 invalid, otherwise 30 + 10 x quality + mode bonus
    std::int64_t timeMs;       // UTC, milliseconds since 1970
    std::int32_t satsUsed;
    std::int32_t satsInView;
    std::uint32_t satelliteRef;  // 0: no slot arrays, else SatelliteStore entry + 1

    double latitude;
    double longitude;
    double altitude;
    double ecefX;
    double ecefY;
    double ecefZ;
    double groundSpeed;  // km/h, as the receiver reported it
    double stepDistance; // metres to the previous point (analysis)
    double stepSeconds;  // seconds to the previous point (analysis)
    double verticalSpeed;
    double course;
    double hdop;
    double vdop;
    double pdop;
    double speedAccuracy;
    double speedAccuracy3d;
    double speedAccuracyEcef;
    double verticalSpeedAccuracy;
    double courseAccuracy;
    double speed;  // the speed the analysis works with, km/h
    double speed3dSolution;
    double speed3dEcef;
    double deviceSpeed2;
    double deviceValue2;
};

}  // namespace velarun
