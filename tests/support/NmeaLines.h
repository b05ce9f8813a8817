#pragma once

#include <cstdio>
#include <string>

#include "libs/text/NmeaChecksum.h"

namespace velarun::testing {

// Builds NMEA sentences with a correct checksum from their body (text between "$" and "*").
inline std::string sentence(const std::string& body) {
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "*%02X\r\n", nmeaChecksum(body));
    return "$" + body + checksum;
}

// A recommended-minimum sentence at hh:mm:ss on 01.06.2024, moving at `knots`.
inline std::string rmc(int hour, int minute, double second, double knots, const char* status = "A",
                       const char* date = "010624") {
    char body[160];
    std::snprintf(body, sizeof body, "GPRMC,%02d%02d%06.3f,%s,5330.0000,N,00300.0000,W,%.3f,90.0,%s,,", hour,
                  minute, second, status, knots, date);
    return sentence(body);
}

inline std::string gga(int hour, int minute, double second, int quality = 1, int satellites = 8,
                       const char* hdop = "0.9") {
    char body[160];
    std::snprintf(body, sizeof body, "GPGGA,%02d%02d%06.3f,5330.0000,N,00300.0000,W,%d,%02d,%s,10.0,M,50.0,M,,",
                  hour, minute, second, quality, satellites, hdop);
    return sentence(body);
}

}  // namespace velarun::testing
