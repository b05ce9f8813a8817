#pragma once

#include <string>
#include <string_view>

#include "sessiongen/Scenario.h"

namespace velarun::sessiongen {

// Reads a scenario text (grammar in tools/README.md). False with "line N: ..." when the text
// cannot be read or the scenario it gives is unusable.
bool parseScenario(std::string_view text, Scenario& scenario, std::string& error);

// A sentence list such as "rmc,gga,gsa,gsv" (rmc is required); false when it is not one.
bool parseSentenceList(std::string_view text, SentenceSet& sentences);

}  // namespace velarun::sessiongen
