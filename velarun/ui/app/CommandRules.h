#pragma once

#include "velarun/model/Session.h"

namespace velarun::ui {

// "Reset Timelimits" needs a pair of limits.
inline bool timeLimitsSet(const Session& session) { return session.startLimit != 0 && session.stopLimit != 0; }

// The ranking window opens only on a ranking of some length.
inline bool rankingShown(const Session& session) { return session.results.rankingText.size() > 9; }

}  // namespace velarun::ui
