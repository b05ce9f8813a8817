/*
 * Builds the opening of a GPX file as one string. It leaves the metadata element open so the
 * caller can add its own children and then close it, as GpxTrackWriter does.
 */
#include "velarun/export/GpxHeading.h"

#include "velarun/export/ExportTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

std::string gpxHeading() {
    // Quotes go in through %c so the format strings need no escaped quotes.
    constexpr char q = '"';
    std::string text = format("<?xml version=%c1.0%c encoding=%cUTF-8%c standalone=%cno%c ?>\n", q, q, q, q, q, q);
    text += format("<%s xmlns=%c%s%c creator=%c%s%c>\n\n", "gpx", q, export_texts::kHomePage, q, q,
                   export_texts::kProduct, q);
    text += format("  <%s>\n", "metadata");
    text += format("    <link href=%c%s%c>\n", q, export_texts::kHomePage, q);
    text += "      <text>Velarun</text>\n";
    text += "    </link>\n";
    return text;
}

}  // namespace velarun
