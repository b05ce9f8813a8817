#pragma once

#include <string>

#include "velarun/load/LoadContext.h"

namespace velarun {

// ".xml" files come in two dialects: a "points" document, else a "pma_xml_export" dump. The
// file is parsed once and offered to the first reader, then to the second.
bool readXmlDialectFile(const std::string& path, LoadContext& ctx);

}  // namespace velarun
