#pragma once

#include <string>

#include "velarun/model/Session.h"

namespace velarun {

// The report's first lines: product, file names, the settings in force, time limits and totals.
std::string ResultsReportHeader(const Session& session, bool twoDevices);

// One section per category the pass searched, ascending. The error estimates of the rows are
// computed here and stored in the table.
std::string ResultsReportSections(Session& session, bool twoDevices, int maxRows);

// Label of the display unit: "[km/h]", "[mph]" or "[knots]".
const char* unitLabel(double unitFactor);

}  // namespace velarun
