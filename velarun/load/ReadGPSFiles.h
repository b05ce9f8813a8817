#pragma once

#include <string>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Reads the files into a released session, one reader per file by extension, and makes the
// default selection. True when at least one point was read; on failure the session is empty.
bool ReadGPSFiles(Session& session, const std::vector<std::string>& paths, UserInterface& ui);

// Clears the document flags a load sets and the time zone offset, as every load starts.
void resetDocumentFlags(Session& session);

}  // namespace velarun
