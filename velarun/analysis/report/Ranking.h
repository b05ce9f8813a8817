#pragma once

#include <string>
#include <vector>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun {

// Empties the cross-file ranking and its text.
void ResetRanking(Session& session);

// Enters a value (a speed in km/h, or a gate time in seconds for a course of several gates)
// for a file, keeping its best `valuesPerFile` values, and rebuilds the ranking text.
void AddToRanking(Session& session, const AppSettings& app, const std::string& fileName, double value,
                  int valuesPerFile);

// A course of several gates is ranked by time, lowest first; everything else by speed.
bool isTimeRanking(const Session& session);

// What the files are ranked by: speeds average over all n slots, a missing one counting 0;
// times over the filled slots only, as a missing pass is no time of 0 s.
double averageOf(const RankingEntry& entry, int n, bool timeRanking);

// The ranking's entries from first to last place (ties keep the earlier file).
std::vector<std::size_t> rankingOrder(const Session& session, int n);

// The name part of a path: what follows the last "/" or "\".
std::string fileNameOfPath(const std::string& path);

}  // namespace velarun
