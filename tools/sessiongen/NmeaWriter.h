#pragma once

#include <string_view>

#include "sessiongen/FixWriter.h"
#include "sessiongen/LineBuffer.h"
#include "sessiongen/Scenario.h"
#include "sessiongen/Sky.h"
#include "sessiongen/TextSink.h"

namespace velarun::sessiongen {

// NMEA 0183 text: per epoch GGA, GSA and GSV (as chosen) and then RMC, lines ending CR LF.
// Positions carry seven decimals of a minute (below 0.2 mm), speeds five decimals of a knot.
class NmeaWriter final : public FixWriter {
public:
    NmeaWriter(TextSink& sink, SentenceSet sentences, const Sky& sky);
    void write(const Fix& fix) override;

private:
    void appendTime(std::int64_t timeMs);
    void appendLatitude(double degrees);
    void appendLongitude(double degrees);
    void appendGga(const Fix& fix);
    void appendRmc(const Fix& fix);
    void appendSatellites(const Fix& fix);
    void rebuildSatellites(const Fix& fix);

    TextSink& sink_;
    SentenceSet sentences_;
    Sky sky_;
    LineBuffer line_;
    // GSA and GSV only change with the satellite counts, HDOP and status: kept between epochs.
    LineBuffer satelliteText_;
    int cachedUsed_ = -1;
    int cachedInView_ = -1;
    double cachedHdop_ = -1.0;
    bool cachedValid_ = false;
};

}  // namespace velarun::sessiongen
