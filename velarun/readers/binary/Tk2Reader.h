#pragma once

#include "velarun/load/RecordReader.h"

namespace velarun {

// ".tk2" logs: a header with the totals of the log, then the 16-byte records of one
// track, which becomes one segment named after those totals.
class Tk2Reader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;
};

}  // namespace velarun
