#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velarun::sessiongen {

// What the receiver reports about each fix of a stretch of the session.
struct FixQuality {
    double positionNoiseM = 0.0;  // standard deviation of the east and of the north error
    double noiseTimeS = 0.0;      // correlation time of the position error (0: new every fix)
    double speedNoiseMs = 0.0;    // standard deviation of the reported speed's error
    double sdopMs = 0.2;          // speed accuracy, for the formats that carry one
    double hdop = 0.9;
    int satsUsed = 9;             // more than in view count as in view
    int satsInView = 12;          // 0 to 12
    bool valid = true;            // false: the receiver flags the fixes void
};

// Quality values one leg (or a later option line) changes; the rest stay as they were.
struct QualityChanges {
    std::optional<double> positionNoiseM;
    std::optional<double> noiseTimeS;
    std::optional<double> speedNoiseMs;
    std::optional<double> sdopMs;
    std::optional<double> hdop;
    std::optional<int> satsUsed;
    std::optional<int> satsInView;
    std::optional<bool> valid;

    FixQuality appliedTo(FixQuality base) const;
    // The changes of `later` win over these.
    QualityChanges mergedWith(const QualityChanges& later) const;
};

enum class LegKind { Run, Turn, Pause, Gap, Spike };

// One piece of the session. Speeds in m/s, headings and angles in degrees (clockwise from
// true north), lengths in metres, durations in seconds.
struct Leg {
    LegKind kind = LegKind::Run;
    std::optional<double> speedMs;     // run: required; turn: the speed so far; pause, gap: 0
    std::optional<double> endSpeedMs;  // a linear ramp from speedMs to this (run, turn, gap)
    std::optional<double> headingDeg;  // run, gap: the heading so far when not given
    std::optional<double> durationS;   // run (or distanceM), pause, gap
    std::optional<double> distanceM;   // run: instead of a duration
    double radiusM = 0.0;              // turn
    double angleDeg = 0.0;             // turn: above 0 to the right (clockwise), below 0 left
    double spikeOffsetM = 0.0;         // spike: the next fix is written this far off ...
    std::optional<double> spikeBearingDeg;  // ... in this direction (random when not given)
    std::optional<double> spikeSpeedMs;     // ... and/or with this speed
    QualityChanges quality;            // for the fixes of this leg only
    int sourceLine = 0;                // line of the scenario text, for messages (0: made in code)
};

// Which NMEA sentences each epoch carries; RMC always.
struct SentenceSet {
    bool gga = true;
    bool gsa = true;
    bool gsv = true;
};

struct Scenario {
    std::int64_t startTimeMs = 1717236000000;  // 2024-06-01 10:00:00 UTC
    double originLatitudeDeg = 52.0;
    double originLongitudeDeg = 5.0;
    double altitudeM = 0.0;             // written in GGA, above the ellipsoid
    double periodMs = 1000.0;           // time between fixes
    int jitterMs = 0;                   // each fix time moves by up to this many ms
    std::uint64_t seed = 1;
    std::optional<double> durationS;    // cuts the session short
    SentenceSet sentences;
    FixQuality quality;                 // before any leg changes it
    std::vector<Leg> legs;
};

// Building blocks for scenarios made in code.
Leg runLeg(double speedMs, double headingDeg, double durationS);
Leg rampLeg(double fromSpeedMs, double toSpeedMs, double headingDeg, double durationS);
Leg turnLeg(double radiusM, double angleDeg, double speedMs);
Leg pauseLeg(double durationS);
Leg gapLeg(double durationS);
Leg spikeLeg(double offsetM, double bearingDeg, std::optional<double> speedMs = std::nullopt);

// What is wrong with one leg on its own ("" when nothing).
std::string checkLeg(const Leg& leg);

// A problem of the leg at `index` (0-based), named by its line of the scenario text when it
// has one, else by its number.
std::string legProblem(const Leg& leg, std::size_t index, const std::string& problem);

// Checks what can be checked without laying out the trajectory; false with a message.
bool validate(const Scenario& scenario, std::string& error);

}  // namespace velarun::sessiongen
