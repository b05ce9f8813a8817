#pragma once

#include "velarun/load/RecordReader.h"

namespace velarun {

// ".pos" text logs of positioning software: one solution per line with date, time, position,
// height, solution quality and the number of satellites.
class PosReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

    // One line of the log (exposed for the fuzzer and tests).
    static void readLine(const char* line, LoadContext& ctx);
};

}  // namespace velarun
