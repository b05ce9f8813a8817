#pragma once

#include <string>

#include "velarun/model/AppSettings.h"
#include "velarun/model/Session.h"

namespace velarun {

// Empties the cross-file ranking and its text.
void ResetRanking(Session& session);

// Enters a value (a speed in km/h, or a gate time in seconds for a course of several gates)
// for a file, keeping its best `valuesPerFile` values, and rebuilds the ranking text.
void AddToRanking(Session& session, const AppSettings& app, const std::string& fileName, double value,
                  int valuesPerFile);

// The name part of a path: what follows the last "/" or "\".
std::string fileNameOfPath(const std::string& path);

}  // namespace velarun
