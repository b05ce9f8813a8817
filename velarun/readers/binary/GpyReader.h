#pragma once

#include <cstdint>
#include <optional>

#include "velarun/load/RecordReader.h"
#include "velarun/readers/binary/GpyFrame.h"

namespace velarun {

// ".gpy" logs: a header with the logger's identity, then full and delta frames of fixes and
// frames of other kinds, which are passed over.
class GpyReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

private:
    enum class Step { Next, Stop };
    Step readFrame(InputFile& file, LoadContext& ctx);
    void deliver(const GpyFrame& frame, LoadContext& ctx);

    std::optional<GpyValues> reference_;  // values of the last full frame
    std::int64_t lastAcceptedMs_ = 0;
};

}  // namespace velarun
