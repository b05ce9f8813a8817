#pragma once

#include <string_view>

#include "sessiongen/FixWriter.h"
#include "sessiongen/LineBuffer.h"
#include "sessiongen/TextSink.h"

namespace velarun::sessiongen {

// Optional children of a GPX point.
struct GpxChildren {
    bool sdop = false;  // speed accuracy, km/h
    bool hdop = false;
    bool sat = false;   // satellites used
};

// A comma-separated list of "sdop", "hdop" and "sat" (possibly empty); false for another word.
bool parseGpxChildren(std::string_view text, GpxChildren& children);

// GPX 1.1: one track of one segment with a point per valid fix: latitude and longitude with
// nine decimals (below 0.1 mm), "ele", "time" with milliseconds and "speed" in m/s with five
// decimals, then the chosen children. Void fixes carry no position and are left out, as GPX
// loggers do.
class GpxWriter final : public FixWriter {
public:
    GpxWriter(TextSink& sink, GpxChildren children);
    void write(const Fix& fix) override;
    void finish() override;

private:
    void appendElement(const char* name, double value, int decimals);
    void appendTime(std::int64_t timeMs);
    void begin();
    void flush();

    TextSink& sink_;
    GpxChildren children_;
    LineBuffer line_;
    bool begun_ = false;
};

}  // namespace velarun::sessiongen
