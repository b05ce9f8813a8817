#pragma once
// What a live NMEA stream shows: the texts of the logger's fields, the maximum speed and the
// best 10-second average since the start or the last reset. Speeds are kept in km/h and
// divided by the unit divisor only for the texts.

#include <array>
#include <string>
#include <vector>

#include "velarun/devices/nmealog/TenSecondMaximum.h"
#include "velarun/model/SpeedUnits.h"

namespace velarun {

enum class NmeaKind { Rmc = 0, Gga = 1, Gsa = 2, Gsv = 3, Other = 4 };

struct NmeaLiveTexts {
    std::string fix, time, speed, max, max10s, latitude, longitude, altitude, sats, satIds, hdop, cog;
};

// What the logger does with one sentence beyond showing it.
struct SentenceOutcome {
    NmeaKind kind = NmeaKind::Other;
    // RMC with a valid fix, GSA with a 3-D fix; GGA and GSV always: may go to the recording.
    bool recordable = false;
};

class NmeaLiveView {
public:
    static constexpr double kKnots = kKmhPerKnot;
    static constexpr double kKmh = 1.0;

    SentenceOutcome handle(const std::string& sentence);
    // The Max and Max10s texts go blank, maxima and the 10-second window start afresh.
    void reset();
    // 1.852 for knots, 1.0 for km/h; the maxima are shown again in the new unit.
    void setUnitDivisor(double divisor);

    const NmeaLiveTexts& texts() const { return texts_; }
    double maxSpeedKmh() const { return maxSpeed_; }
    double max10sKmh() const { return tenSeconds_.maximum(); }

private:
    void handleRmc(const std::vector<std::string>& fields, SentenceOutcome& outcome);
    void handleGga(const std::vector<std::string>& fields);
    void handleGsa(const std::vector<std::string>& fields, SentenceOutcome& outcome);
    std::string speedText(double kmh) const;

    NmeaLiveTexts texts_;
    double unitDivisor_ = kKnots;
    double maxSpeed_ = 0.0;
    TenSecondMaximum tenSeconds_;
};

// The kind of a sentence by its first six characters (only the GP talker counts).
NmeaKind nmeaKindOf(const std::string& sentence);

}  // namespace velarun
