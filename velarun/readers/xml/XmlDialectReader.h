#pragma once

#include <string>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"

namespace velarun {

// ".xml" files come in two dialects: a "points" document, else a "pma_xml_export" dump. The
// file is offered to the first reader, then to the second; it is looked at twice (its root
// first), so it must be a regular file.
bool readXmlDialectFile(InputFile& file, const std::string& path, LoadContext& ctx);

}  // namespace velarun
