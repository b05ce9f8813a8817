#pragma once

#include <array>
#include <cstdint>

#include "libs/binary/Bytes.h"
#include "velarun/load/RecordReader.h"

namespace velarun {

// ".sbn" logs: a stream of SiRF binary protocol frames. Each geodetic navigation message is a
// fix; the visible-list and measurement messages before it add the satellites in view, the
// device-text message names the logger.
class SirfBinaryReader : public RecordReader {
public:
    void read(InputFile& file, LoadContext& ctx) override;

private:
    enum class Outcome { Continue, Stop };

    Outcome readFrame(InputFile& file, LoadContext& ctx);
    bool checkTrailer(InputFile& file, LoadContext& ctx, std::size_t declaredLength, ByteSpan payload);
    void decodeGeodetic(ByteSpan payload, std::size_t declaredLength, LoadContext& ctx);
    void decodeVisibleList(ByteSpan payload, FixWorkspace& fix);
    void decodeMeasurement(ByteSpan payload, FixWorkspace& fix);
    bool fileGavePoints(LoadContext& ctx) const;

    std::array<std::uint8_t, 1024> payload_{};
    int measurementSlot_ = 0;
    std::size_t pointsAtStart_ = 0;
};

}  // namespace velarun
