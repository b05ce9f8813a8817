/*
 * Reads a parsed points document. Each point element's attributes fill the current record, which
 * is committed in document order until the point array stops growing. The file's points are then
 * reversed into ascending time and split into segments by time gap.
 */
#include "velarun/readers/xml/PointsXmlReader.h"

#include <algorithm>
#include <type_traits>

#include "libs/input/TextScan.h"
#include "velarun/model/PresenceMasks.h"
#include "velarun/readers/xml/XmlTime.h"

namespace velarun {

namespace {

// A numeric attribute; the value stays as it was when the attribute is missing or no number.
template <typename Number>
bool readAttribute(pugi::xml_node element, const char* name, Number& value) {
    // Returns true whenever the attribute exists, even if its text is no number, so the flags in
    // readPoint follow presence alone.
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return false;
    if constexpr (std::is_same_v<Number, int>)
        scanInt(attribute.value(), value);
    else
        scanDouble(attribute.value(), value);
    return true;
}

void readPoint(pugi::xml_node element, TrackPoint& point, FileDataFlags& flags) {
    if (const pugi::xml_attribute time = element.attribute("time"))
        point.timeMs = xmlTimeMs(scanPointsTime(time.value()));
    readAttribute(element, "lat", point.latitude);
    readAttribute(element, "long", point.longitude);
    if (readAttribute(element, "sats", point.satsUsed)) flags.gsaMask |= gsa::usedList;
    readAttribute(element, "COG", point.course);
    if (readAttribute(element, "speed", point.groundSpeed)) flags.hasDeviceSpeed = true;
}

}  // namespace

bool readPointsDocument(const XmlDocument& xml, const std::string& path, LoadContext& ctx) {
    const pugi::xml_node root = findRoot(xml, "points", path, ctx);
    if (!root) return false;
    Session& session = ctx.session();
    const std::size_t fileStart = session.pointCount();
    clearCurrentRecord(ctx);
    for (pugi::xml_node element = root.child("point"); element; element = element.next_sibling("point")) {
        readPoint(element, ctx.currentRecord(), ctx.fileFlags());
        if (!ctx.advancePoint()) break;
    }
    // The document lists the newest point first.
    std::reverse(session.points.data() + fileStart, session.points.data() + session.pointCount());
    closeDocumentSegments(ctx, fileStart);
    return true;
}

}  // namespace velarun
