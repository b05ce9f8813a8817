#pragma once

#include <cstdint>

#include "velarun/load/RecordReader.h"

namespace velarun {

// ".rnx" text logs: one fix per line with seconds since the start of 2009-03-03 (local time),
// satellites, position and DOP values. Its points are written directly and cut only at long
// pauses.
class RnxReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

    // One line of the log (exposed for the fuzzer and tests).
    static void readLine(const char* line, std::int64_t baseMs, LoadContext& ctx);
    // The instant the logs count their seconds from, in ms.
    static std::int64_t baseTimeMs();
};

}  // namespace velarun
