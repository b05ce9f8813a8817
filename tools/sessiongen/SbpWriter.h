#pragma once

#include "sessiongen/FixWriter.h"
#include "sessiongen/Sky.h"
#include "sessiongen/TextSink.h"

namespace velarun::sessiongen {

// The compact logger format ".sbp": a 64-byte device header, then one 32-byte record per fix,
// encoded by the track reader's own record codec. The loggers store valid fixes only, so void
// fixes are left out. Speeds are kept to the centimetre per second, positions to 10^-7 degree.
class SbpWriter final : public FixWriter {
public:
    SbpWriter(TextSink& sink, const Sky& sky, double periodMs);
    void write(const Fix& fix) override;

private:
    TextSink& sink_;
    Sky sky_;
    int intervalMs_;
    bool headerWritten_ = false;
};

}  // namespace velarun::sessiongen
