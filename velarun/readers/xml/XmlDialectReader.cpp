#include "velarun/readers/xml/XmlDialectReader.h"

#include <strings.h>

#include <optional>

#include "velarun/model/Format.h"
#include "velarun/readers/xml/PmaXmlReader.h"
#include "velarun/readers/xml/PointsXmlReader.h"
#include "velarun/readers/xml/XmlDocument.h"
#include "velarun/readers/xml/XmlMessages.h"
#include "velarun/readers/xml/XmlPullParser.h"

namespace velarun {

namespace {

// The root element's name of a well-formed document, read through once from its start;
// nothing when the document is not well-formed.
std::optional<std::string> wellFormedRoot(InputFile& file) {
    XmlPullParser parser([&file](char* destination, std::size_t capacity) {
        return file.readSome(destination, capacity);
    });
    std::optional<std::string> root;
    for (;;) {
        switch (parser.next()) {
            case XmlPullParser::Event::StartElement:
                if (!root) root = std::string(parser.name());
                break;
            case XmlPullParser::Event::Error: return std::nullopt;
            case XmlPullParser::Event::EndOfDocument: return root;
            default: break;
        }
    }
}

bool isPointsRoot(const std::string& root) { return strcasecmp(root.c_str(), "points") == 0; }

}  // namespace

// A "points" document is small and read as a whole; a dump can hold a day at 10 Hz and is read
// as a stream. Documents the stream parser refuses are left to the whole-document parser, which
// says what it finds.
bool readXmlDialectFile(InputFile& file, const std::string& path, LoadContext& ctx) {
    const std::optional<std::string> root = wellFormedRoot(file);
    if (!root || isPointsRoot(*root)) {
        XmlDocument xml;
        if (!loadXmlDocument(file, path, xml, ctx)) return false;
        if (readPointsDocument(xml, path, ctx)) return true;
    } else {
        ctx.showMessage(format(xml_messages::kCannotFind, "points", path.c_str()));
    }
    return file.seek(0) && readPmaFile(file, path, ctx);
}

}  // namespace velarun
