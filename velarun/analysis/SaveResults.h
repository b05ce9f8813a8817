#pragma once

#include <string>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// The text "Save Results" writes: the results report for one file, one selected segment or
// two averaged devices, otherwise the cross-file ranking.
const std::string& textToSave(const Session& session);

// The type list of the "Save Results" dialog (its default name is kResultFileName).
std::vector<FileType> resultFileTypes();

// Writes a text file with CR LF line ends. False when the file cannot be written.
bool SaveResults(const std::string& text, const std::string& path);

}  // namespace velarun
