#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "velarun/load/RecordReader.h"
#include "velarun/readers/ublox/UbxFrame.h"
#include "velarun/readers/ublox/UbxMessages.h"

namespace velarun {

// ".ubx" logs: a raw stream of u-blox UBX frames. Messages of one epoch (the same time of week)
// are merged into one fix, which is committed when a message of the next epoch arrives.
class UbxReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

private:
    void handleMessage(const UbxMessageKind& kind, ByteSpan payload, LoadContext& ctx);
    void commitEpoch(LoadContext& ctx);
    void finishFile(LoadContext& ctx);

    std::optional<std::uint32_t> epochTimeOfWeek_;
    bool pending_ = false;
};

// Point capacity for a session whose first file is this ".ubx" log: its navigation solutions
// + 1 when they are 99 999 or more, else 0 (the loader's default).
std::int64_t ubxInitialCapacity(const std::string& path);

}  // namespace velarun
