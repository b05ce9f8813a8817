// The XML gate file: a start and finish pair (with its entry gate or its corners), a course of
// several gates, or a buoy course as lists of coordinate pairs.
#include <algorithm>
#include <pugixml.hpp>

#include "libs/text/OutputFile.h"
#include "velarun/analysis/AnalysisTexts.h"
#include "velarun/analysis/gatefiles/GateFileNames.h"
#include "velarun/analysis/gatefiles/GateFiles.h"
#include "velarun/analysis/gates/GateCorners.h"
#include "velarun/analysis/gates/GateTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

using namespace gate_files;

namespace {

std::size_t at(int k) { return static_cast<std::size_t>(k); }

void addText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Returns the inner position element, so that callers attach attributes to it rather than to the
// named element.
pugi::xml_node addPosition(pugi::xml_node parent, const char* name) {
    return parent.append_child(name).append_child(kPosition);
}

// Writes points first and first + 1 as lat0, lon0, lat1, lon1, the form that gateLineOf reads
// back.
void addGateLine(pugi::xml_node position, const GateSetup& gates, int first, const char* pattern) {
    position.append_attribute(kLat0).set_value(format(pattern, gates.latitude[at(first)]).c_str());
    position.append_attribute(kLon0).set_value(format(pattern, gates.longitude[at(first)]).c_str());
    position.append_attribute(kLat1).set_value(format(pattern, gates.latitude[at(first + 1)]).c_str());
    position.append_attribute(kLon1).set_value(format(pattern, gates.longitude[at(first + 1)]).c_str());
}

// Latitude and longitude of gate points [first, end), "%.7f" each, separated by blanks.
std::string coordinatePairs(const GateSetup& gates, int first, int end) {
    std::string list;
    for (int k = first; k < end; ++k) {
        if (!list.empty()) list += ' ';
        list += format("%.7f %.7f", gates.latitude[at(k)], gates.longitude[at(k)]);
    }
    return list;
}

// With four points, points 2 and 3 become the entry gate. With two points, the four corners from
// gateCorners are written as one coordinate list. readStartFinish does not read the corners back.
void writeStartFinish(pugi::xml_node root, const GateSetup& gates, const CCruncher& cruncher) {
    addText(root, kTrackLength, format("%.1f", gates.trackLength));
    addText(root, kGateWidth, format("%.1f", gates.gateWidth));
    for (int k = 0; k < 2; ++k) {
        pugi::xml_node position = addPosition(root, k == 0 ? kStart : kFinish);
        position.append_attribute(kLat).set_value(format("%.7f", gates.latitude[at(k)]).c_str());
        position.append_attribute(kLon).set_value(format("%.7f", gates.longitude[at(k)]).c_str());
    }
    if (gates.gatePointCount == 4) addGateLine(addPosition(root, kEntryGate), gates, 2, "%.7f");
    if (gates.gatePointCount == 2) {
        const auto c = gateCorners(gates, cruncher);
        const std::string corners =
            format("%.7f %.7f %.7f %.7f %.7f %.7f %.7f %.7f", c[0].latitude, c[0].longitude, c[1].latitude,
                   c[1].longitude, c[2].latitude, c[2].longitude, c[3].latitude, c[3].longitude);
        addPosition(root, kCorners).append_attribute(kLatLon).set_value(corners.c_str());
    }
}

// Gates are written with more digits ("%.12f") than the other forms. The count is half the points,
// so an odd last point is not written.
void writeSeveralGates(pugi::xml_node root, const GateSetup& gates) {
    const int count = gates.gatePointCount / 2;
    addText(root, kMultipleGates, format("%d", count));
    for (int k = 0; k < count; ++k) addGateLine(addPosition(root, kGate), gates, 2 * k, "%.12f");
}

// The start list holds points 0 and 1; the gate width is not written, and the reader sets it to 0.
void writeBuoyCourse(pugi::xml_node root, const GateSetup& gates) {
    addText(root, kTrackLength, format("%.1f", gates.trackLength));
    addPosition(root, kStart).append_attribute(kLatLon).set_value(coordinatePairs(gates, 0, 2).c_str());
    // Every further point goes into the finish list, so that a course of more than four points
    // comes back whole.
    addPosition(root, kFinish)
        .append_attribute(kLatLon)
        .set_value(coordinatePairs(gates, 2, std::min(gates.gatePointCount, kMaxGatePoints)).c_str());
}

// Four points without entryGate are not a pair; they are written as two separate gates.
bool isStartFinishPair(const GateSetup& gates) {
    return gates.gatePointCount == 2 || (gates.gatePointCount == 4 && gates.entryGate);
}

// Collects pugixml's output in memory, so that the text can be built before writing and handed to
// writeTextFile.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string GateFileXml(const GateSetup& gates, const CCruncher& cruncher) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRoot);
    // The version follows the same zero-width test as the choice of form, so the reader picks the
    // coordinate-pair reading for exactly the buoy courses written here.
    root.append_attribute(kVersion).set_value(gates.gateWidth == 0.0 ? kVersionCoordinatePairs : kVersionOne);
    root.append_attribute(kCreatorAttribute)
        .set_value(format(gate_texts::kCreator, analysis_texts::kProduct, analysis_texts::kHomePage).c_str());
    // The width is tested first, so a two-point set with zero width is still written as a buoy
    // course.
    if (gates.gateWidth == 0.0)
        writeBuoyCourse(root, gates);
    else if (isStartFinishPair(gates))
        writeStartFinish(root, gates, cruncher);
    else
        writeSeveralGates(root, gates);
    StringWriter writer;
    document.save(writer, "    ", pugi::format_indent, pugi::encoding_utf8);
    return writer.text;
}

bool WriteGateFile(const std::string& path, const GateSetup& gates, const CCruncher& cruncher,
                   const GateSavedHook& saved) {
    const std::string text = GateFileXml(gates, cruncher);
    // The hook runs before the file is written and is called even when the write then fails.
    if (saved && gates.gateWidth != 0.0 && gates.gatePointCount == 2) saved(path, gates);
    return writeTextFile(path, text);
}

}  // namespace velarun
