#pragma once

#include "velarun/load/RecordReader.h"

namespace velarun {

// ".tk1" logs: a header with a table of the logged tracks, and the 16-byte records of
// all tracks one after the other. Every track becomes a segment of its own.
class Tk1Reader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;
};

}  // namespace velarun
