#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadContext.h"
#include "velarun/readers/xml/XmlFile.h"

namespace velarun {

// A whole XML document parsed in place from the bytes of its file, for the readers of the
// smaller XML formats (SML and the ".xml" dialects).
struct XmlDocument {
    FileBytes bytes;
    pugi::xml_document document;
};

// Reads and parses an opened file from its start; shows "cannot open '%s'!" and returns false
// when it cannot.
bool loadXmlDocument(InputFile& file, const std::string& path, XmlDocument& xml, LoadContext& ctx);

// The root element when its name is `name` in any case; otherwise shows "cannot find '%s' in
// '%s'!" and returns an empty node.
pugi::xml_node findRoot(const XmlDocument& xml, const char* name, const std::string& path, LoadContext& ctx);

// The first child element named exactly `name`; otherwise shows "cannot find '%s' in '%s'!".
pugi::xml_node findChild(pugi::xml_node parent, const char* name, const std::string& path, LoadContext& ctx);

// The text of an element without surrounding white space; nullptr when it has none.
const char* elementText(pugi::xml_node element);

// Readers of whole documents write their points in place. The record at the current index
// is cleared when a file starts, so that nothing a previous file left there uncommitted
// carries over; every later record is still all zero when its turn comes.
void clearCurrentRecord(LoadContext& ctx);

// Closes the segments of the points the current file added from index `fileStart` on: a new
// segment starts at every gap longer than the split interval. They belong to the track info
// the loader appends for the file.
void closeDocumentSegments(LoadContext& ctx, std::size_t fileStart);

}  // namespace velarun
