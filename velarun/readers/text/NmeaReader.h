#pragma once

#include "velarun/load/RecordReader.h"

namespace velarun {

// NMEA 0183 text logs: one point per recommended-minimum sentence, enriched by the fix-data,
// DOP and satellites-in-view sentences that came before it.
class NmeaReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

    // One line of the log (exposed for tests and the fuzzer).
    static void readLine(const char* line, LoadContext& ctx);
};

// Whether a line carries a valid checksum: "*" followed by the XOR of the characters between
// "$" and "*" in hexadecimal, either case.
bool hasValidNmeaChecksum(const char* line);
bool hasValidNmeaChecksum(const char* line, const char* lineEnd);

}  // namespace velarun
