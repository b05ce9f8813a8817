#pragma once

#include <string>
#include <vector>

#include "velarun/model/Session.h"
#include "velarun/platform/UserInterface.h"

namespace velarun {

// The text "Save Results" writes: the results report when the document is one data set (one
// file, one selected segment or two averaged devices), otherwise the cross-file ranking.
const std::string& textToSave(const Session& session);

// The type list of the "Save Results" dialog (its default name is kResultFileName).
std::vector<FileType> resultFileTypes();

// Writes a text file with CR LF line ends, whole or not at all. False (with the errno in `error`
// when given) when the file cannot be written; an existing file of that name then stays.
bool SaveResults(const std::string& text, const std::string& path, int* error = nullptr);

}  // namespace velarun
