// Writes a few valid NMEA logs as the starting corpus of the NMEA fuzz target.
#include <fstream>
#include <string>

#include "support/NmeaLines.h"

using namespace velarun::testing;

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    const std::string dir = argv[1];
    std::string full;
    for (int i = 0; i < 20; ++i) {
        full += gga(12, 0, i * 0.2) + sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,1.8,1.0,1.5") +
                sentence("GPGSV,3,1,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25") + rmc(12, 0, i * 0.2, 10 + i);
    }
    std::ofstream(dir + "/full.nmea", std::ios::binary) << full;
    std::ofstream(dir + "/pause.nmea", std::ios::binary) << rmc(10, 0, 0, 10) + rmc(10, 0, 1, 10) + rmc(13, 0, 0, 2);
    return 0;
}
