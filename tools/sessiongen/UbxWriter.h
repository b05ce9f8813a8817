#pragma once

#include <vector>

#include "sessiongen/FixWriter.h"
#include "sessiongen/TextSink.h"

namespace velarun::sessiongen {

// A u-blox receiver's UBX log with one NAV-PVT message (92 bytes) per fix, framed by the track
// reader's own UBX framing. The horizontal accuracy is written as 5 m per unit of HDOP, so
// that a reader taking 0.2 x the accuracy as HDOP gets the fix's HDOP back; the heading
// accuracy follows from the speed accuracy.
class UbxWriter final : public FixWriter {
public:
    explicit UbxWriter(TextSink& sink) : sink_(sink) {}
    void write(const Fix& fix) override;

private:
    TextSink& sink_;
    std::vector<std::uint8_t> payload_ = std::vector<std::uint8_t>(92);
};

}  // namespace velarun::sessiongen
