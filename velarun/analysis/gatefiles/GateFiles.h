#pragma once

#include <functional>
#include <string>
#include <vector>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/GateSetup.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// Called while a start and finish pair is saved, before the file is written, with the file's
// path and the gates (the gate register's upload hooks in here; it decides itself whether to
// send anything).
using GateSavedHook = std::function<void(const std::string& path, const GateSetup& gates)>;

// The type lists of the gate file dialogs.
std::vector<FileType> gateFileLoadTypes();
std::vector<FileType> gateFileSaveTypes();

// Reads a gate file into the set-up, replacing it: a name ending in ".gts" (any case) is the
// text format, anything else XML. The previous gates are gone when the file cannot be read.
// False (with the message shown) when nothing was read.
bool ReadGateFile(const std::string& path, GateSetup& gates, UserInterface& ui);
bool ReadXmlGateFile(const std::string& path, GateSetup& gates, UserInterface& ui);
bool ReadTextGateFile(const std::string& path, GateSetup& gates, UserInterface& ui);

// The XML gate file describing the set-up (at least two gate points).
std::string GateFileXml(const GateSetup& gates, const CCruncher& cruncher);

// Writes the XML gate file (CR LF line ends). A start and finish pair goes to the hook first.
bool WriteGateFile(const std::string& path, const GateSetup& gates, const CCruncher& cruncher,
                   const GateSavedHook& saved = {});

}  // namespace velarun
