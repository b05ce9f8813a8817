#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "velarun/model/Session.h"

namespace velarun::cli {

// The value of --limits START,STOP. Both ends are given the same way: as UTC seconds since
// 1970, as ISO 8601 date-times ("2022-04-11T11:20:00Z"; without a zone, UTC) or as clock times
// HH:MM[:SS] in UTC on the first day of the loaded data, which are only placed on that day
// once the data is loaded.
struct TimeLimitsOption {
    std::int64_t start = 0;  // seconds since 1970, or since midnight for clock times
    std::int64_t stop = 0;
    bool clockTimes = false;

    // The limits the text gives, or why it gives none (a stop that is not after its start
    // included).
    static std::optional<TimeLimitsOption> parse(const std::string& text, std::string& error);

    // Sets the session's limits; clock times go on the UTC day of the first point of the first
    // selected segment.
    void applyTo(Session& session) const;
};

}  // namespace velarun::cli
