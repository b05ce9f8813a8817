// Reading gate files: the XML gate file in its three kinds and the older text gate file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "velarun/analysis/gatefiles/GateFileNames.h"
#include "velarun/analysis/gatefiles/GateFiles.h"
#include "velarun/analysis/gates/GateTexts.h"
#include "velarun/model/Format.h"

namespace velarun {

using namespace gate_files;
using namespace gate_texts;

namespace {

struct Point {
    double latitude;
    double longitude;
};

// sscanf reads a leading number and ignores what follows, so "12.5 m" gives 12.5; null text or
// text with no leading number gives nothing.
std::optional<double> numberIn(const char* text) {
    double value = 0.0;
    if (text == nullptr || std::sscanf(text, "%lf", &value) != 1) return std::nullopt;
    return value;
}

// A fraction such as "3.7" reads as 3, since %d stops at the dot.
std::optional<int> integerIn(const char* text) {
    int value = 0;
    if (text == nullptr || std::sscanf(text, "%d", &value) != 1) return std::nullopt;
    return value;
}

std::optional<double> attributeNumber(pugi::xml_node node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? numberIn(attribute.value()) : std::nullopt;
}

// An empty string also counts as blank, so an empty gatewidth element is treated like a missing
// one.
bool onlyBlanks(const char* text) {
    for (; *text != '\0'; ++text)
        if (std::isspace(static_cast<unsigned char>(*text)) == 0) return false;
    return true;
}

// The two points of a gate line given as lat0, lon0, lat1, lon1; nothing unless all convert.
std::optional<std::array<Point, 2>> gateLineOf(pugi::xml_node position) {
    const auto lat0 = attributeNumber(position, kLat0);
    const auto lon0 = attributeNumber(position, kLon0);
    const auto lat1 = attributeNumber(position, kLat1);
    const auto lon1 = attributeNumber(position, kLon1);
    if (!lat0 || !lon0 || !lat1 || !lon1) return std::nullopt;
    return std::array<Point, 2>{Point{*lat0, *lon0}, Point{*lat1, *lon1}};
}

// A blank-separated list of numbers, read until one does not convert, taken in pairs.
void appendCoordinatePairs(const char* list, std::vector<Point>& points) {
    std::vector<double> numbers;
    const char* cursor = list;
    while (true) {
        char* after = nullptr;
        const double value = std::strtod(cursor, &after);
        if (after == cursor) break;
        numbers.push_back(value);
        cursor = after;
    }
    // An odd last number has no partner and is dropped: five numbers give two points.
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) points.push_back({numbers[k], numbers[k + 1]});
}

// What a file describes, applied only once it was read whole.
struct ReadGates {
    std::vector<Point> points;
    // One entry per gate, not per point; -1 when a gate has no id or one that does not convert.
    std::vector<int> ids;
    // Left unset when the file has no value, so that apply keeps the set-up's current value.
    std::optional<double> trackLength;
    std::optional<double> gateWidth;
    bool entryGate = false;
    bool multipleGates = false;
    std::optional<std::string> crossingId;
};

// A set larger than kMaxGatePoints is rejected before anything is written, so gatePointCount stays
// at the 0 the readers set first. Coordinates past the new count keep their old values, ids past
// read.ids become -1, and the crossing id is cut to 259 characters.
bool apply(const ReadGates& read, GateSetup& gates) {
    if (read.points.size() > static_cast<std::size_t>(kMaxGatePoints)) return false;
    for (std::size_t k = 0; k < read.points.size(); ++k) {
        gates.latitude[k] = read.points[k].latitude;
        gates.longitude[k] = read.points[k].longitude;
    }
    gates.gateIds.fill(-1);
    for (std::size_t k = 0; k < read.ids.size() && k < gates.gateIds.size(); ++k) gates.gateIds[k] = read.ids[k];
    gates.gatePointCount = static_cast<int>(read.points.size());
    if (read.trackLength) gates.trackLength = *read.trackLength;
    if (read.gateWidth) gates.gateWidth = *read.gateWidth;
    gates.entryGate = read.entryGate;
    gates.multipleGates = read.multipleGates;
    if (read.crossingId) gates.crossingId = read.crossingId->substr(0, 259);
    return true;
}

// A missing or non-numeric count fails the read. At most count gate elements are read. A gate
// whose position does not convert is skipped but still counts, so the final check fails: with
// count 3 and one bad gate, 4 points remain against the 6 expected, and nothing is returned.
std::optional<ReadGates> readSeveralGates(pugi::xml_node root) {
    ReadGates read;
    read.multipleGates = true;
    const std::optional<int> count = integerIn(root.child(kMultipleGates).child_value());
    if (!count) return std::nullopt;
    int gatesRead = 0;
    for (pugi::xml_node gate = root.child(kGate); gate && gatesRead < *count; gate = gate.next_sibling(kGate)) {
        ++gatesRead;
        const auto line = gateLineOf(gate.child(kPosition));
        if (!line) continue;
        read.points.push_back((*line)[0]);
        read.points.push_back((*line)[1]);
        const pugi::xml_node id = gate.child(kGateId);
        read.ids.push_back(id ? integerIn(id.child_value()).value_or(-1) : -1);
    }
    if (static_cast<int>(read.points.size()) != 2 * *count) return std::nullopt;
    return read;
}

// Start and finish must both convert. The entry gate is optional, and an entry gate missing any of
// its four numbers is ignored rather than failing the read. Track length and gate width may stay
// unset.
std::optional<ReadGates> readStartFinish(pugi::xml_node root) {
    ReadGates read;
    read.trackLength = numberIn(root.child(kTrackLength).child_value());
    read.gateWidth = numberIn(root.child(kGateWidth).child_value());
    for (const char* name : {kStart, kFinish}) {
        const pugi::xml_node position = root.child(name).child(kPosition);
        const auto lat = attributeNumber(position, kLat);
        const auto lon = attributeNumber(position, kLon);
        if (!lat || !lon) return std::nullopt;
        read.points.push_back({*lat, *lon});
    }
    if (const auto entry = gateLineOf(root.child(kEntryGate).child(kPosition))) {
        read.points.push_back((*entry)[0]);
        read.points.push_back((*entry)[1]);
        read.entryGate = true;
    }
    return read;
}

// This read never fails: missing elements give empty values and so no points. The gate width is
// forced to 0, which GateFileXml writes back in this same form. Any point count other than four
// counts as several gates.
ReadGates readCoordinatePairs(pugi::xml_node root) {
    ReadGates read;
    read.trackLength = numberIn(root.child(kTrackLength).child_value());
    read.gateWidth = 0.0;
    for (const char* name : {kStart, kFinish})
        appendCoordinatePairs(root.child(name).child(kPosition).attribute(kLatLon).value(), read.points);
    read.multipleGates = read.points.size() != 4;
    return read;
}

// The ".gts" check ignores case, so "Course.GTS" is read as the text format.
bool endsWithGts(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".gts";
}

// The lines of a text gate file as the program has always read them: at most 199 characters
// each (a longer line goes on in the next one).
std::vector<std::string> textLines(std::FILE* file) {
    std::vector<std::string> lines;
    char buffer[200];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) lines.emplace_back(buffer);
    return lines;
}

// The line is taken by value so it can be lowercased; "multiple" may appear anywhere, e.g. "3
// Multiple gates".
bool containsMultiple(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    return line.find("multiple") != std::string::npos;
}

std::optional<ReadGates> readTextSeveralGates(const std::vector<std::string>& lines) {
    ReadGates read;
    read.multipleGates = true;
    // lines[0] exists because ReadTextGateFile returns early on an empty file.
    const double n = numberIn(lines[0].c_str()).value_or(0.0);
    const int count = std::max(static_cast<int>(2 * n + 0.5), 0);
    for (int k = 0; 2 * k < count; ++k) {
        const std::size_t line = static_cast<std::size_t>(k) + 1;
        double lon0 = 0, lat0 = 0, lon1 = 0, lat1 = 0;
        if (line >= lines.size() || std::sscanf(lines[line].c_str(), "%lf%lf%lf%lf", &lon0, &lat0, &lon1, &lat1) != 4)
            return std::nullopt;
        read.points.push_back({lat0, lon0});
        read.points.push_back({lat1, lon1});
        // Checking inside the loop stops a huge count from reading more lines than the set-up can
        // hold.
        if (read.points.size() > static_cast<std::size_t>(kMaxGatePoints)) return std::nullopt;
    }
    read.points.resize(static_cast<std::size_t>(count));
    return read;
}

// The text format gives longitude first, then latitude; a missing line or a line without two
// numbers gives nothing.
std::optional<Point> textPoint(const std::vector<std::string>& lines, std::size_t line) {
    double lon = 0, lat = 0;
    if (line >= lines.size() || std::sscanf(lines[line].c_str(), "%lf%lf", &lon, &lat) != 2) return std::nullopt;
    return Point{lat, lon};
}

std::optional<ReadGates> readTextStartFinish(const std::vector<std::string>& lines) {
    ReadGates read;
    read.trackLength = numberIn(lines[0].c_str());
    if (lines.size() > 1) read.gateWidth = numberIn(lines[1].c_str());
    const auto start = textPoint(lines, 2);
    const auto finish = textPoint(lines, 3);
    if (!start || !finish) return std::nullopt;
    read.points = {*start, *finish};
    const auto entry0 = textPoint(lines, 4);
    const auto entry1 = textPoint(lines, 5);
    if (entry0 && entry1) {
        read.points.push_back(*entry0);
        read.points.push_back(*entry1);
        read.entryGate = true;
    }
    return read;
}

}  // namespace

bool ReadGateFile(const std::string& path, GateSetup& gates, UserInterface& ui) {
    return endsWithGts(path) ? ReadTextGateFile(path, gates, ui) : ReadXmlGateFile(path, gates, ui);
}

bool ReadXmlGateFile(const std::string& path, GateSetup& gates, UserInterface& ui) {
    // Cleared first, so that every failed read leaves the set-up with no gates.
    gates.gatePointCount = 0;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    // Only a missing file or an I/O error gets the cannot-open message; any other load failure
    // reports pugixml's description of the parse error.
    if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error) {
        ui.showMessage(format(kCannotOpen, path.c_str()));
        return false;
    }
    if (!parsed) {
        ui.showMessage(format(kParseError, path.c_str(), parsed.description()));
        return false;
    }
    const pugi::xml_node root = document.child(kRoot);
    if (!root) {
        ui.showMessage(format(kCannotFind, kRoot, path.c_str()));
        return false;
    }
    // A missing version attribute gives an empty value and so 0.0, which reads as the older kinds.
    const double version = numberIn(root.attribute(kVersion).value()).value_or(0.0);
    const pugi::xml_node width = root.child(kGateWidth);
    // The form of the file is chosen here. A multiple-gates element with version 1 or below means
    // several gates. Otherwise coordinate pairs are used when the gatewidth element is missing or
    // blank or the version is above 1, and the start and finish form is used in every other case.
    // For example, version "2.0" with gatewidth 5 is read as coordinate pairs.
    const bool severalGates = root.child(kMultipleGates) && version <= 1;
    const bool coordinatePairs = !severalGates && (!width || onlyBlanks(width.child_value()) || version > 1);
    std::optional<ReadGates> read;
    if (coordinatePairs) {
        read = readCoordinatePairs(root);
    } else {
        read = severalGates ? readSeveralGates(root) : readStartFinish(root);
        if (read) {
            const pugi::xml_node crossingId = root.child(kCrossingId);
            // Only the several-gates and start and finish forms read a crossing id.
            if (crossingId) read->crossingId = crossingId.child_value();
        }
    }
    return read && apply(*read, gates);
}

bool ReadTextGateFile(const std::string& path, GateSetup& gates, UserInterface& ui) {
    gates.gatePointCount = 0;
    // The unique_ptr closes the file on every return.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), &std::fclose);
    if (!file) {
        // An unreadable text file is reported in the status text, not in a message box, and an
        // empty file fails with no report at all.
        ui.setStatusText(format(kCannotOpen, path.c_str()));
        return false;
    }
    const std::vector<std::string> lines = textLines(file.get());
    if (lines.empty()) return false;
    const std::optional<ReadGates> read =
        containsMultiple(lines[0]) ? readTextSeveralGates(lines) : readTextStartFinish(lines);
    return read && apply(*read, gates);
}

// The order matters: index 1 must stay the text type, because GateFileCommands.cpp picks the
// reader with kTextGateFileType = 1.
std::vector<FileType> gateFileLoadTypes() {
    return {{kGateFileFilter, kGateFilePattern},
            {kTextGateFileFilter, kTextGateFilePattern},
            {kAllFilesFilter, kAllFilesPattern}};
}

// Saving offers no text type; only XML is ever written.
std::vector<FileType> gateFileSaveTypes() {
    return {{kGateFileFilter, kGateFilePattern}, {kAllFilesFilter, kAllFilesPattern}};
}

}  // namespace velarun
