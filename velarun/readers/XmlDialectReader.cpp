/*
 * Parses the XML file once and offers the document to the points reader. Only if that reader
 * declines does the PMA reader get it. Returns false when loading fails or neither reader accepts.
 */
#include "velarun/readers/XmlDialectReader.h"

#include "velarun/readers/PmaXmlReader.h"
#include "velarun/readers/PointsXmlReader.h"
#include "velarun/readers/XmlDocument.h"

namespace velarun {

bool readXmlDialectFile(const std::string& path, LoadContext& ctx) {
    XmlDocument xml;
    if (!loadXmlDocument(path, xml, ctx)) return false;
    return readPointsDocument(xml, path, ctx) || readPmaDocument(xml, path, ctx);
}

}  // namespace velarun
