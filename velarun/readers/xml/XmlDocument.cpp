/*
 * Helpers for the whole-document XML readers. They load a file into a pugixml tree parsed in
 * place, find required elements with a message when absent, read element text, and close the
 * segments of a file's points.
 */
#include "velarun/readers/xml/XmlDocument.h"

#include <strings.h>

#include "velarun/load/LoadMessages.h"
#include "velarun/model/Format.h"
#include "velarun/readers/xml/XmlMessages.h"

namespace velarun {

namespace {

// Trimmed text lets elementText return values without surrounding white space.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_trim_pcdata | pugi::parse_embed_pcdata;
constexpr std::int64_t kMsPerHour = 3600000;

void showCannotFind(const char* name, const std::string& path, LoadContext& ctx) {
    ctx.showMessage(format(xml_messages::kCannotFind, name, path.c_str()));
}

}  // namespace

bool loadXmlDocument(InputFile& file, const std::string& path, XmlDocument& xml, LoadContext& ctx) {
    std::optional<FileBytes> bytes = readFileBytes(file);
    if (bytes) {
        // The bytes move into xml because the in-place parse leaves the tree pointing into them.
        xml.bytes = std::move(*bytes);
        if (xml.document.load_buffer_inplace(xml.bytes.data.get(), xml.bytes.size, kParseOptions)) return true;
    }
    ctx.showMessage(format(load_messages::kCannotOpen, path.c_str()));
    return false;
}

pugi::xml_node findRoot(const XmlDocument& xml, const char* name, const std::string& path, LoadContext& ctx) {
    const pugi::xml_node root = xml.document.document_element();
    if (root && strcasecmp(root.name(), name) == 0) return root;
    showCannotFind(name, path, ctx);
    return {};
}

pugi::xml_node findChild(pugi::xml_node parent, const char* name, const std::string& path, LoadContext& ctx) {
    const pugi::xml_node child = parent.child(name);
    if (!child) showCannotFind(name, path, ctx);
    return child;
}

const char* elementText(pugi::xml_node element) {
    const char* text = element.child_value();
    // child_value gives an empty string for a missing node, so chained child lookups need no
    // checks.
    return *text != '\0' ? text : nullptr;
}

void clearCurrentRecord(LoadContext& ctx) { ctx.currentRecord() = TrackPoint{}; }

void closeDocumentSegments(LoadContext& ctx, std::size_t fileStart) {
    const Session& session = ctx.session();
    const PointArray& points = session.points;
    const std::size_t end = session.pointCount();
    // Segments are tagged with the index the next appended track info will take.
    const int trackInfo = static_cast<int>(session.trackInfos.size());
    std::size_t segmentStart = fileStart;
    if (session.splitHours > 0) {
        // With splitHours 2 the limit is 7200000 ms. Points at 0, 1 h and 4 h close a segment of 2
        // at the third point, then a final segment of 1.
        const std::int64_t longestGap = session.splitHours * kMsPerHour;
        for (std::size_t i = fileStart + 1; i < end; ++i) {
            if (points[i].timeMs - points[i - 1].timeMs <= longestGap) continue;
            ctx.closeSegment(i, static_cast<int>(i - segmentStart), trackInfo);
            segmentStart = i;
        }
    }
    ctx.closeSegment(end, static_cast<int>(end - segmentStart), trackInfo);
}

}  // namespace velarun
