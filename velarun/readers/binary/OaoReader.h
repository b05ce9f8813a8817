#pragma once

#include <cstdint>

#include "velarun/load/RecordReader.h"

namespace velarun {

// ".oao" logs: a 512-byte header, then satellite and position records. The records that carry
// the same time make up one fix.
class OaoReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

private:
    void startFixRecord(std::int64_t timeMs, LoadContext& ctx);

    std::int64_t pendingTimeMs_ = 0;
};

}  // namespace velarun
