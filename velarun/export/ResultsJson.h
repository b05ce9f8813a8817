#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun {

// The results of the last analysis as data, for the tools of organisers and league sites: the
// same rows, averages, totals and ranking the report prints, taken from the result tables (never
// from the report's text). The layout is described in the README ("report --json"). The tables
// hold no more rows than the pass was asked for, so every filled row is listed.
nlohmann::ordered_json resultsJson(const Session& session);

// The cross-file ranking alone (null when it is empty): its category, the values per file and
// the files' values in the order they were entered, with their places.
nlohmann::ordered_json rankingJson(const Session& session);

// Enters the ranking of a document that holds one (as resultsJson makes it) into `merged`, as
// the analysis would have entered those files' values: the first ranking entered (`started`
// false) sets merged's category, window, values per file and time limits. A document without a
// ranking (no run fast enough) adds nothing. False, with the reason, for a document that is no
// such document or ranks another category.
bool mergeRankingJson(const nlohmann::ordered_json& document, Session& merged, const AppSettings& app, bool& started,
                      std::string& error);

}  // namespace velarun
