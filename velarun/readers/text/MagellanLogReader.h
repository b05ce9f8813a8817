#pragma once

#include <string>

#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Reads a Magellan track log (".log", "$PMGNTRK" lines) into an emptied session in place of
// the usual pipeline: one file, one track and one segment holding every line's point, all
// selected. False when no point could be read.
bool readMagellanLog(const std::string& path, Session& session, UserInterface& ui);

}  // namespace velarun
