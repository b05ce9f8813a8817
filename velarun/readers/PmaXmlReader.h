#pragma once

#include <string>

#include "velarun/load/LoadContext.h"
#include "velarun/readers/XmlDocument.h"

namespace velarun {

// The "pma_xml_export" database dump: one point per "table" element of its "database", the
// values in integer "column" elements named by their "name" attribute. False (after a
// message) when the root or the database is missing.
bool readPmaDocument(const XmlDocument& xml, const std::string& path, LoadContext& ctx);

}  // namespace velarun
