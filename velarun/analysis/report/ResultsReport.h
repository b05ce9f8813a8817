#pragma once

#include <string>

#include "velarun/model/Session.h"

namespace velarun {

// The report's first lines: product, file names, the settings in force, time limits and totals.
std::string ResultsReportHeader(const Session& session, bool twoDevices);

// One section per category the pass searched, ascending. The error estimates of the rows are
// computed here and stored in the table.
std::string ResultsReportSections(Session& session, bool twoDevices, int maxRows);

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
