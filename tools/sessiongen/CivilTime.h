#pragma once

#include <cstdint>

namespace velarun::sessiongen {

// A UTC instant split into calendar fields (proleptic Gregorian calendar).
struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    static CivilTime fromMs(std::int64_t msSince1970);
    // Milliseconds since 1970 of the fields (which must be in range).
    std::int64_t toMs() const;
};

}  // namespace velarun::sessiongen
