/*
 * Reads waypoints from GPX and OziExplorer text files, one buffer-sized line at a time. GPX lines
 * go to a GpxWaypointScan, which keeps whether a waypoint is open and which of its values were
 * found, and fills in the list's last waypoint. OziExplorer lines are split at commas after four
 * header lines are checked. Tags and header words match without regard to ASCII case.
 */
#include "velarun/export/WaypointReaders.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string_view>

#include "libs/input/TextLineReader.h"
#include "libs/input/TextScan.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/XmlText.h"
#include "velarun/model/Format.h"
#include "velarun/model/Session.h"

namespace velarun {

namespace texts = export_texts;

namespace {

constexpr std::size_t npos = std::string_view::npos;

// A start past the end gives npos, and an empty `wanted` is found at `from`.
std::size_t findNoCase(std::string_view text, std::string_view wanted, std::size_t from = 0) {
    if (from > text.size()) return npos;
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), wanted.begin(),
                                wanted.end(), sameLetter);
    return it == text.end() ? npos : static_cast<std::size_t>(it - text.begin());
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && findNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The number that begins `offset` characters after position `at` of the line (0 when there
// is none). The line lies in a NUL-terminated buffer.
double numberAt(std::string_view line, std::size_t at, std::size_t offset) {
    double value = 0.0;
    // A missing key (npos) gives 0; for example, with `lat="51.5"` the offset 5 skips `lat="` and
    // 51.5 is read.
    if (at != npos && at + offset <= line.size()) scanDouble(line.data() + at + offset, line.data() + line.size(), value);
    return value;
}

// Appends to the list; false (reported) when the memory is not available.
bool append(std::vector<Waypoint>& waypoints, Waypoint waypoint, UserInterface& ui) {
    try {
        waypoints.push_back(std::move(waypoint));
        return true;
    } catch (const std::bad_alloc&) {
        ui.showMessage(texts::kWaypointsOutOfMemory);
        return false;
    }
}

std::string cutName(std::string name) {
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    return name;
}

// The state of the waypoint being read and the steps that examine one line of it.
class GpxWaypointScan {
public:
    GpxWaypointScan(std::vector<Waypoint>& waypoints, UserInterface& ui) : waypoints_(waypoints), ui_(ui) {}

    // Lines are skipped until one holds "<wpt"; the rest of that line is examined at once, so a
    // waypoint written on a single line is read whole.
    bool line(std::string_view text) {
        if (!inside_) {
            const std::size_t start = findNoCase(text, "<wpt");
            if (start == npos) return true;
            text.remove_prefix(start + 4);
            const Waypoint waypoint{numberAt(text, findNoCase(text, "lat="), 5),
                                    numberAt(text, findNoCase(text, "lon="), 5), 0.0, ""};
            if (!append(waypoints_, waypoint, ui_)) return false;
            inside_ = true;
            hasAltitude_ = false;
            hasName_ = false;
        }
        examine(text);
        return true;
    }

private:
    void examine(std::string_view text) {
        Waypoint& waypoint = waypoints_.back();
        if (!hasAltitude_) {
            // Offset 4 steps over the "ele>" of "<ele>", so "<ele>12.5</ele>" gives 12.5.
            const std::size_t ele = findNoCase(text, "ele");
            if (ele != npos) {
                waypoint.altitude = numberAt(text, ele, 4);
                hasAltitude_ = true;
            }
        }
        if (!hasName_) {
            const std::size_t open = findNoCase(text, "<name>");
            if (open != npos) {
                // The closing tag must stand on the same line. Without it, a numbered placeholder
                // name is set and hasName_ stays false, so a later complete name replaces it.
                const std::size_t close = findNoCase(text, "</name>", open + 6);
                if (close != npos) {
                    const std::string name = unescapeXml(text.substr(open + 6, close - open - 6));
                    // "%-6s" pads the name with blanks to at least six characters before the cut.
                    waypoint.name = cutName(format("%-6s", name.c_str()));
                    hasName_ = true;
                } else {
                    // Named later on, if the file does so in one line.
                    waypoint.name = format(texts::kUnnamedWaypoint, static_cast<int>(waypoints_.size()));
                }
            }
        }
        // A new "<wpt" is looked for only from the next line on, so a waypoint that starts on this
        // line is not read.
        if (findNoCase(text, "</wpt>") != npos) inside_ = false;
    }

    std::vector<Waypoint>& waypoints_;
    UserInterface& ui_;
    bool inside_ = false;
    bool hasAltitude_ = false;
    bool hasName_ = false;
};

// The next line as fgets gives it, up to a NUL; false at the end of the file.
bool nextLine(InputFile& file, char (&buffer)[kLineBufferSize], std::string_view& line) {
    if (!file.readLine(buffer, kLineBufferSize)) return false;
    // The view ends at the first NUL and lasts only until the buffer is read into again.
    line = buffer;
    return true;
}

}  // namespace

bool readGpxWaypoints(InputFile& file, std::vector<Waypoint>& waypoints, UserInterface& ui) {
    GpxWaypointScan scan(waypoints, ui);
    char buffer[kLineBufferSize];
    std::string_view line;
    while (nextLine(file, buffer, line)) {
        // Empty lines, bare line breaks and lines starting with '#' never reach the scan.
        if (line.empty() || line[0] == '\n' || line[0] == '\r' || line[0] == '#') continue;
        if (!scan.line(line)) return false;
    }
    return true;
}

bool readOziWaypoints(InputFile& file, std::vector<Waypoint>& waypoints, UserInterface& ui) {
    static constexpr std::pair<std::string_view, const char*> kHeader[] = {
        {"OziExplorer", texts::kNoOziHeader},
        {"WGS 84", texts::kNoWgs84},
        {"Reserved", texts::kNoReserved},
        {"Reserved", texts::kNoReserved},
    };
    char buffer[kLineBufferSize];
    std::string_view line;
    // Each of the four lines must start with its word, in order; the first line that fails also
    // clears any waypoints the list held before.
    for (const auto& [prefix, message] : kHeader) {
        if (!nextLine(file, buffer, line) || !startsWithNoCase(line, prefix)) {
            waypoints.clear();
            ui.showMessage(message);
            return false;
        }
    }
    while (nextLine(file, buffer, line)) {
        const std::size_t first = line.find(',');
        const std::size_t second = first == npos ? npos : line.find(',', first + 1);
        // A line with fewer than two commas ends the reading with true; for example,
        // "1,Start,-33.5,151.2" gives the name "Start", latitude -33.5 and longitude 151.2.
        if (second == npos) break;
        Waypoint waypoint;
        waypoint.name = cutName(std::string(line.substr(first + 1, second - first - 1)));
        const char* end = line.data() + line.size();
        const char* rest = scanDouble(line.data() + second + 1, end, waypoint.latitude);
        // The longitude is read only when the latitude was parsed and a comma follows it;
        // otherwise it keeps its default.
        if (rest != nullptr && rest < end && *rest == ',') scanDouble(rest + 1, end, waypoint.longitude);
        if (!append(waypoints, std::move(waypoint), ui)) return false;
    }
    return true;
}

}  // namespace velarun
