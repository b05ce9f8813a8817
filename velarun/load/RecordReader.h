#pragma once

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// A reader that delivers one fix at a time: it fills ctx.fix and calls ctx.commitFix() (or
// writes the record and calls ctx.commitDirectRecord()). It stops at the end of the file,
// on a fatal framing error of its format, or when ctx.stopReading is set. A fresh reader is
// made for every file, so no state leaks from one file into the next.
class RecordReader {
public:
    virtual ~RecordReader() = default;
    virtual void read(InputFile& file, LoadContext& ctx) = 0;
};

}  // namespace velarun
