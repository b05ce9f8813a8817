#pragma once

#include <string>
#include <vector>

#include "velarun/load/FileToRead.h"
#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Reads the files into a released session, each with the reader its extension selected, and
// makes the default selection. True when at least one point was read; on failure the session
// is empty.
bool ReadGPSFiles(Session& session, const std::vector<FileToRead>& files, UserInterface& ui);
// The same for paths, their readers worked out as a load works them out.
bool ReadGPSFiles(Session& session, const std::vector<std::string>& paths, UserInterface& ui);

// Clears the document flags a load sets and the time zone offset, as every load starts.
void resetDocumentFlags(Session& session);

}  // namespace velarun
