#pragma once

#include <cstdint>

#include "velarun/model/Session.h"

namespace velarun {

// The values of the time limit dialog: a date ddmmyy and two clock times hhmm.
struct TimeLimitEntry {
    int ddmmyy = 0;
    int startHhmm = 0;
    int stopHhmm = 0;
};

// What the dialog shows first: the limits when set, else the date of the first analysed point.
TimeLimitEntry presetTimeLimits(const Session& session, std::int64_t firstAnalysedMs);

// Sets the limits from the dialog's values (UTC on the given date, less the time zone) and
// their text. False, changing nothing, for a month of 0, an hour above 23 or a minute above 59.
bool SetTimeLimits(Session& session, const TimeLimitEntry& entry);

// Sets the limits to two UTC times in seconds, in ascending order, and their text (clicked in
// the speed plot).
void SetTimeLimitSeconds(Session& session, std::int64_t startSeconds, std::int64_t stopSeconds);

// The dialog was cancelled: no limits.
void ClearTimeLimits(Session& session);

enum class ResetOutcome { Reanalyse, RepaintPlots, Nothing };

// "Reset Timelimits": clears set limits (the caller reruns the analysis); otherwise the
// caller clears the speed plot's time window when it has one.
ResetOutcome ResetTimeLimits(Session& session, bool plotTimeWindowSet);

}  // namespace velarun
