#pragma once

#include <string>

#include "velarun/model/Session.h"

namespace velarun {

// The report's first lines: product, file names, the settings in force, time limits and totals.
// Read from the session once the analysis decided whether two devices are averaged.
std::string ResultsReportHeader(const Session& session);

// One section per category the pass searched, ascending, with at most maxRows rows each. The
// rows and their error estimates are read from the tables as the analysis left them.
std::string ResultsReportSections(const Session& session, int maxRows);

// Means of a category's best 2, 3 and 5 rows (missing rows count as 0, all 0 when maxRows is
// below 1), in km/h and in knots, as the report prints them.
struct BestRowAverages {
    double kmh2, knots2, kmh3, knots3, kmh5, knots5;
};
BestRowAverages bestRowAverages(const BestRun* rows, int maxRows);

// The name a category's section carries in the report ("max", "10s", "alpha 500/50m").
std::string categoryLabel(const Session& session, int category);

// Label of the display unit: "[km/h]", "[mph]" or "[knots]".
const char* unitLabel(double unitFactor);

}  // namespace velarun
