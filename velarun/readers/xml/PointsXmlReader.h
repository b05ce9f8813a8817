#pragma once

#include <string>

#include "velarun/load/LoadContext.h"
#include "velarun/readers/xml/XmlDocument.h"

namespace velarun {

// The "points" document: one point per "point" element, listed newest first and stored in
// ascending time. False (after "cannot find 'points' ...") when the root is another element.
bool readPointsDocument(const XmlDocument& xml, const std::string& path, LoadContext& ctx);

}  // namespace velarun
