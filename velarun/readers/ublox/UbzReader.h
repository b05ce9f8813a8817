#pragma once

#include <cstdint>
#include <string>

#include "velarun/load/RecordReader.h"

namespace velarun {

// ".ubz" logs: packed 40-byte u-blox solution records, one fix each.
class UbzReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;
};

// Point capacity for a session whose first file is this ".ubz" log: one record per 40 bytes.
std::int64_t ubzInitialCapacity(const std::string& path);

}  // namespace velarun
