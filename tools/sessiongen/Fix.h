#pragma once

#include <cstdint>

namespace velarun::sessiongen {

// One generated fix: what the receiver writes (noise and spikes included) and, beside it, the
// ideal values it was made from.
struct Fix {
    std::int64_t timeMs = 0;  // UTC, milliseconds since 1970
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    double altitudeM = 0.0;   // above the ellipsoid
    double speedMs = 0.0;     // ground speed the receiver reports
    double courseDeg = 0.0;
    bool valid = true;
    double hdop = 0.0;
    double sdopMs = 0.0;
    int satsUsed = 0;
    int satsInView = 0;

    double idealLatitudeDeg = 0.0;
    double idealLongitudeDeg = 0.0;
    double idealSpeedMs = 0.0;
    double idealPathM = 0.0;  // path length since the start of the session
    bool isSpike = false;     // written off its ideal place or speed on purpose
    // True when fixes are missing or void between the previous valid fix and this one.
    bool followsBreak = false;
    std::int64_t index = 0;   // sample number in the session's time grid
};

}  // namespace velarun::sessiongen
