#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sessiongen/FixWriter.h"
#include "sessiongen/Geodesy.h"
#include "sessiongen/Scenario.h"

namespace velarun::sessiongen {

struct TruthSettings {
    double alphaRadiusM = 50.0;
    double userLengthM = 1000.0;    // category 6
    double userDurationS = 21600.0; // category 13
};

// The best run of one category over the ideal fixes.
struct TruthRow {
    int category = 0;
    bool found = false;
    double speedKmh = 0.0;
    std::int64_t startTimeMs = 0;  // time of the run's first fix
    std::int64_t endTimeMs = 0;    // time of its last fix
    std::int64_t durationMs = 0;
    double lengthM = 0.0;          // path length between the two fixes
};

// One valid fix as the truth sees it: the ideal place, speed and path of the fix.
struct TruthSample {
    std::int64_t timeMs = 0;
    double pathM = 0.0;  // path length since the first fix; nothing is added across a break
    Ecef position;       // ideal place on the ellipsoid surface
    double speedMs = 0.0;
    bool followsBreak = false;  // gap or void fixes between the previous sample and this one
};

// Collects the samples of the valid fixes of a session.
class TruthSampler final : public FixWriter {
public:
    void write(const Fix& fix) override;
    std::vector<TruthSample> samples;

private:
    double lastIdealPathM_ = 0.0;
};

// The best run of every category 1 to 16 (rows in category order; see tools/README.md for
// what each one means).
std::vector<TruthRow> bestRuns(const std::vector<TruthSample>& samples, const TruthSettings& settings);

// Generates the scenario's fixes in memory and searches them.
bool computeTruth(const Scenario& scenario, const TruthSettings& settings, std::vector<TruthRow>& rows,
                  std::string& error);

// The rows as a text table: category, km/h, knots, duration, length, start and end time.
std::string truthTable(const std::vector<TruthRow>& rows, const TruthSettings& settings);

}  // namespace velarun::sessiongen
