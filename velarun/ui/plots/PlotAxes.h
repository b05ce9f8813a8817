#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velarun {

// Grid periods of a time axis in seconds; 0 means no lines of that kind.
struct TimeGridPeriods {
    std::int64_t minorSeconds = 0;  // dotted
    std::int64_t majorSeconds = 0;  // dashed
    bool labelMajor = true;
};

// Periods of the speed plot's time grid for a span in ms (every line labelled).
TimeGridPeriods speedPlotTimeGrid(std::int64_t spanMs);
// Periods of the satellite time diagram for a span in ms: the long spans get unlabelled lines.
TimeGridPeriods satelliteTimeGrid(std::int64_t spanMs);

// Times (ms) of the multiples of a period, counted from UTC midnight, strictly inside (t0, t1);
// multiples of `skipSeconds` (the period of the other kind of line, drawn there) left out.
std::vector<std::int64_t> gridTimes(std::int64_t t0Ms, std::int64_t t1Ms, std::int64_t periodSeconds,
                                    std::int64_t skipSeconds = 0);

// "hh:mm" of a UTC time.
std::string clockLabel(std::int64_t timeMs);

// Step between the labelled (dashed) lines of the value axis whose top is `top` display units;
// dotted lines fall half-way.
double valueAxisStep(double top);

struct ValueGridLine {
    double value;  // display units
    bool major;    // a full step: dashed and labelled
};
// Lines s/2, s, 3s/2, ... up to the top, in ascending order.
std::vector<ValueGridLine> valueGridLines(double top);
std::string valueLabel(double value, double step);

// Top ring of the speed polar diagram (display units) for the highest speed in display units.
int polarTopRing(double maximumUnits);

// Grid lines of the track plot: pixel positions k × spacing × scale + 0.5 (k = 1, 2, ...) below
// `limit`; none when the spacing is below 2 pixels.
std::vector<int> trackGridLines(double spacingMetres, double scale, int limit);

}  // namespace velarun
