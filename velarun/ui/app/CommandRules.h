#pragma once

#include "velarun/model/Session.h"

namespace velarun::ui {

// One set of results stands for the document: one file, one selected segment, or two averaged
// devices with their two segments. The report commands and uploads need it; the ranking and the
// league uploads need the opposite.
inline bool oneDataSet(const Session& session) {
    const bool averagedPair = session.averageTwoUnits && session.fileCount == 2 && session.selectedSegments.size() == 2;
    return session.fileCount == 1 || session.selectedSegments.size() == 1 || averagedPair;
}

// "Reset Timelimits" needs a pair of limits.
inline bool timeLimitsSet(const Session& session) { return session.startLimit != 0 && session.stopLimit != 0; }

// The ranking window opens only on a ranking of some length.
inline bool rankingShown(const Session& session) { return session.results.rankingText.size() > 9; }

}  // namespace velarun::ui
