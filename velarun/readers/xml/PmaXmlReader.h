#pragma once

#include <string>

#include "velarun/load/LoadContext.h"
#include "libs/input/InputFile.h"

namespace velarun {

// The "pma_xml_export" database dump: one point per "table" element of its first "database",
// the values in integer "column" elements named by their "name" attribute. Read from the file's
// current position as a stream, so a day at 10 Hz costs no more than its points. False (after a
// message) when the document is not well-formed or the root or the database is missing.
bool readPmaFile(InputFile& file, const std::string& path, LoadContext& ctx);

}  // namespace velarun
