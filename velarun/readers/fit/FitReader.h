#pragma once

#include "velarun/load/RecordReader.h"

namespace velarun {

// FIT activity files: the record messages with a position, decoded by our FIT decoder, become
// fixes one by one. A file damaged part-way keeps the records decoded before the damage.
class FitReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;
};

}  // namespace velarun
