#pragma once

#include <cstdint>
#include <string>

#include "sessiongen/FixWriter.h"
#include "sessiongen/Scenario.h"

namespace velarun::sessiongen {

// Checks the scenario, lays out its trajectory and hands every fix to the writer in time
// order. On success fixCount holds the number of fixes written; false with a message when the
// scenario is unusable (nothing is written then).
bool generateSession(const Scenario& scenario, FixWriter& writer, std::int64_t& fixCount, std::string& error);

}  // namespace velarun::sessiongen
