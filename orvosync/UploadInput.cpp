/*
 * Parses files the user uploads into logger records. The first bytes choose between a binary
 * record dump and the text formats, which are recognised by their opening header; text waypoints
 * are stamped with the given time in UTC. Lines and Fields split text without any quoting rules,
 * and StampedWaypoint and BuildRouteRecords lay out the fixed record bytes. The public parsers
 * return a result code alongside the records, while track files are only examined for points.
 */
#include "orvosync/UploadInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Bytes.h"
#include "orvosync/Messages.h"

namespace orvosync {

namespace {

// Only this many leading characters of a format header have to match, so headers that differ after
// them are still recognised.
constexpr std::size_t kHeaderCompareLength = 17;
// The OziExplorer reader stops after this many waypoints and the CSV reader after
// kMaxCsvWaypoints; any further lines are ignored.
constexpr std::size_t kMaxOziWaypoints = 1001;
constexpr std::size_t kMaxCsvWaypoints = 1000;
// CSV lines are cut to this length before scanning, which keeps the %63s name within its 64-byte
// buffer.
constexpr std::size_t kMaxCsvLine = 63;
// Waypoint entries beyond this count in one OziExplorer route are dropped.
constexpr std::size_t kMaxRouteWaypoints = 125;
constexpr int kCsvSymbol = 37;
// An OziExplorer altitude of -777 marks a missing value and is stored as 0.
constexpr int kNoAltitude = -777;
// These are the header lines skipped before the data: four for waypoint and route files, six for
// track files.
constexpr std::size_t kWaypointFileHeaderLines = 4;
constexpr std::size_t kRouteFileHeaderLines = 4;
constexpr std::size_t kTrackFileHeaderLines = 6;

std::string_view AsText(std::span<const std::uint8_t> file) {
    return std::string_view(reinterpret_cast<const char*>(file.data()), file.size());
}

// Compares the first 17 characters, or the whole header if it is shorter. Text shorter than that
// length never matches.
bool StartsLike(std::string_view text, std::string_view header) {
    const std::size_t n = std::min(kHeaderCompareLength, header.size());
    return text.size() >= n && text.substr(0, n) == header.substr(0, n);
}

// Splits on '\n' and drops one trailing '\r' from each line. A final newline adds no empty line,
// but empty lines inside the text stay: "a\r\n\nb\n" gives "a", "", "b".
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Splits at every comma without quoting. "a,,b" gives three fields with an empty middle one, and
// an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// Only spaces are trimmed, not tabs. An all-blank string becomes empty.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Converts degrees to units of 1e-7 degree, rounded to nearest: 12.3456789 becomes 123456789.
std::int32_t DegreesE7(double degrees) { return static_cast<std::int32_t>(std::lround(degrees * 1e7)); }

// Lays out one waypoint record. The kind is at byte 0, the index at 2 and the name from 4;
// latitude and longitude are at 12 and 16, and the altitude at 20. The UTC date and time fill
// bytes 22 to 27, with the year counted from 2000. The symbol is at 28 and the two markers at 30
// and 31.
DeviceRecord StampedWaypoint(std::size_t index, const std::string& name, double latitude, double longitude,
                             int symbol, int altitudeFeet, const std::tm& now) {
    DeviceRecord r;
    putU16le(r.bytes, 0, record::kWaypoint);
    putU16le(r.bytes, 2, static_cast<std::uint16_t>(index));
    const std::string clean = CleanWaypointName(name);
    std::memcpy(r.bytes.data() + 4, clean.data(), clean.size());
    putU32le(r.bytes, 12, static_cast<std::uint32_t>(DegreesE7(latitude)));
    putU32le(r.bytes, 16, static_cast<std::uint32_t>(DegreesE7(longitude)));
    // Only the low 16 bits of the altitude are kept, so negative values wrap: -10 is stored as
    // 0xFFF6.
    putU16le(r.bytes, 20, static_cast<std::uint16_t>(altitudeFeet));
    r.bytes[22] = static_cast<std::uint8_t>(now.tm_year - 100);
    r.bytes[23] = static_cast<std::uint8_t>(now.tm_mon + 1);
    r.bytes[24] = static_cast<std::uint8_t>(now.tm_mday);
    r.bytes[25] = static_cast<std::uint8_t>(now.tm_hour);
    r.bytes[26] = static_cast<std::uint8_t>(now.tm_min);
    r.bytes[27] = static_cast<std::uint8_t>(now.tm_sec);
    r.bytes[28] = static_cast<std::uint8_t>(symbol);
    r.bytes[30] = static_cast<std::uint8_t>(record::kToolMarker);
    r.bytes[31] = static_cast<std::uint8_t>(record::kValidMarker);
    return r;
}

// A data line needs at least four fields: the name in field 1, latitude in 2 and longitude in 3,
// plus the symbol in field 5 and the altitude in 14 when present. Shorter lines are skipped and do
// not use up an index.
std::vector<DeviceRecord> OziWaypoints(std::string_view text, const std::tm& now) {
    std::vector<DeviceRecord> waypoints;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = kWaypointFileHeaderLines; i < lines.size() && waypoints.size() < kMaxOziWaypoints; ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        if (f.size() < 4) continue;
        const int symbol = f.size() > 5 ? std::atoi(f[5].c_str()) : 0;
        int altitude = f.size() > 14 ? std::atoi(f[14].c_str()) : 0;
        if (altitude == kNoAltitude) altitude = 0;
        // The index is the count of waypoints already accepted, so records are numbered 0, 1, 2
        // and so on without gaps.
        waypoints.push_back(StampedWaypoint(waypoints.size(), f[1], std::atof(f[2].c_str()), std::atof(f[3].c_str()),
                                            symbol, altitude, now));
    }
    return waypoints;
}

// The first number of the file: a digit, or a sign or point directly in front of one (a leading
// minus belongs to the first longitude).
std::size_t FirstNumber(std::string_view text) {
    // Example: in "Lon,Lat\n-.5,3" the first digit is the 5. The '.' and then the '-' in front of
    // it are included, so the result points at "-.5".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            std::size_t start = i;
            if (start > 0 && text[start - 1] == '.') --start;
            if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) --start;
            return start;
        }
    }
    return text.size();
}

std::vector<DeviceRecord> CsvWaypoints(std::string_view text, const std::tm& now) {
    std::vector<DeviceRecord> waypoints;
    // Everything before the first number is dropped, which skips the CSV header without counting
    // its lines.
    for (std::string line : Lines(text.substr(FirstNumber(text)))) {
        if (waypoints.size() >= kMaxCsvWaypoints) break;
        if (line.size() > kMaxCsvLine) line.resize(kMaxCsvLine);
        // Quotes become blanks so that a quoted name still scans. %63s then stops at the first
        // blank, so only the first word of a name is kept.
        std::replace(line.begin(), line.end(), '"', ' ');
        double longitude = 0;
        double latitude = 0;
        char name[kMaxCsvLine + 1] = {};
        // Longitude comes before latitude. Lines that do not yield both numbers and a name are
        // skipped.
        if (std::sscanf(line.c_str(), "%lf,%lf,%63s", &longitude, &latitude, name) != 3) continue;
        waypoints.push_back(StampedWaypoint(waypoints.size(), name, latitude, longitude, kCsvSymbol, 0, now));
    }
    return waypoints;
}

// A line starting with 'R' opens a route named by its field 2. A 'W' line adds its field 3,
// counted from 1, as a 0-based waypoint number of the latest route. 'W' lines before any 'R' line
// are ignored.
std::vector<RouteRecords> OziRoutes(std::string_view text) {
    struct PendingRoute {
        std::string name;
        std::vector<std::uint16_t> numbers;
    };
    std::vector<PendingRoute> pending;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = kRouteFileHeaderLines; i < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        if (lines[i].starts_with('R')) {
            pending.push_back({f.size() > 2 ? f[2] : std::string(), {}});
        } else if (lines[i].starts_with('W') && !pending.empty() && f.size() > 3 &&
                   pending.back().numbers.size() < kMaxRouteWaypoints) {
            pending.back().numbers.push_back(static_cast<std::uint16_t>(std::atoi(f[3].c_str()) - 1));
        }
    }
    std::vector<RouteRecords> routes;
    for (const PendingRoute& p : pending) routes.push_back(BuildRouteRecords(p.name, p.numbers));
    return routes;
}

std::vector<RouteRecords> BinaryRoutes(std::span<const std::uint8_t> file) {
    std::vector<DeviceRecord> records = SplitRecords(file);
    const auto end = std::find_if(records.begin(), records.end(),
                                  [](const DeviceRecord& r) { return r.Kind() == record::kUnusedEntry; });
    records.erase(end, records.end());
    return SplitRoutes(records);
}

// gmtime_r is the POSIX call that converts the time to UTC into a local tm.
std::tm UtcTime(std::time_t now) {
    std::tm tm{};
    gmtime_r(&now, &tm);
    return tm;
}

}  // namespace

// Skips leading blanks, then keeps up to kMaxWaypointName characters, upper-casing letters and
// digits and turning anything else into a blank. " ab-c" gives "AB C". An empty or all-blank name
// gives the single character kToolMarker.
std::string CleanWaypointName(const std::string& name) {
    std::string clean;
    const auto first = name.find_first_not_of(' ');
    for (std::size_t i = first == std::string::npos ? name.size() : first;
         i < name.size() && clean.size() < record::kMaxWaypointName; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        clean += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : ' ';
    }
    return clean.empty() ? std::string(1, record::kToolMarker) : clean;
}

RouteRecords BuildRouteRecords(const std::string& name, std::span<const std::uint16_t> waypointNumbers) {
    // The first record holds the route-start kind, 0xFF at byte 2, the name (trimmed, cut to
    // kMaxRouteName and upper-cased) and the start marker. Each group of kRouteEntriesPerRecord
    // numbers then fills one continuation record. An empty list yields the first record only.
    RouteRecords records(1);
    DeviceRecord& first = records.front();
    putU16le(first.bytes, 0, record::kRouteStart);
    first.bytes[2] = 0xFF;
    std::string upper = Trimmed(name).substr(0, record::kMaxRouteName);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::memcpy(first.bytes.data() + 4, upper.data(), upper.size());
    first.bytes[30] = static_cast<std::uint8_t>(record::kRouteStartMarker);
    first.bytes[31] = static_cast<std::uint8_t>(record::kValidMarker);
    for (std::size_t start = 0; start < waypointNumbers.size(); start += record::kRouteEntriesPerRecord) {
        DeviceRecord r;
        putU16le(r.bytes, 0, record::kRouteContinuation);
        for (std::size_t i = 0; i < record::kRouteEntriesPerRecord; ++i) {
            const std::size_t k = start + i;
            // Slots past the last number are filled with kUnusedEntry.
            putU16le(r.bytes, 2 + 2 * i, k < waypointNumbers.size() ? waypointNumbers[k] : record::kUnusedEntry);
        }
        // last is true for the record that holds the final number; every earlier continuation
        // record gets the middle marker.
        const bool last = start + record::kRouteEntriesPerRecord >= waypointNumbers.size();
        r.bytes[30] = static_cast<std::uint8_t>(last ? record::kRouteLastMarker : record::kRouteMiddleMarker);
        r.bytes[31] = static_cast<std::uint8_t>(record::kValidMarker);
        records.push_back(r);
    }
    return records;
}

// The formats are tried in order: an empty file, then a binary dump whose first record is a
// waypoint, then the OziExplorer and CSV headers. Anything else is ERROR_FORMAT. result stays 0 on
// success even when no waypoint was found.
WaypointUpload ParseWaypointUpload(std::span<const std::uint8_t> file, std::time_t now) {
    WaypointUpload upload;
    const std::string_view text = AsText(file);
    if (file.empty()) {
        upload.result = ERROR_FILE;
    } else if (file.size() >= kRecordBytes && readU16le(file, 0) == record::kWaypoint) {
        upload.waypoints = DumpFileRecords(file);
    } else if (StartsLike(text, text::kOziWaypointFileStart)) {
        upload.waypoints = OziWaypoints(text, UtcTime(now));
    } else if (StartsLike(text, text::kCsvWaypointFileStart)) {
        upload.waypoints = CsvWaypoints(text, UtcTime(now));
    } else {
        upload.result = ERROR_FORMAT;
    }
    return upload;
}

RouteUpload ParseRouteUpload(std::span<const std::uint8_t> file) {
    RouteUpload upload;
    if (file.empty()) {
        upload.result = ERROR_FILE;
    } else if (file.size() >= kRecordBytes && readU16le(file, 0) == record::kRouteStart &&
               file[31] == record::kValidMarker) {
        upload.routes = BinaryRoutes(file);
    } else if (StartsLike(AsText(file), text::kOziRouteFileStart)) {
        upload.routes = OziRoutes(AsText(file));
    } else {
        upload.result = ERROR_FORMAT;
    }
    return upload;
}

int ExamineTrackUpload(std::span<const std::uint8_t> file) {
    if (file.empty()) return ERROR_FILE;
    bool holdsPoints = false;
    if (StartsLike(AsText(file), text::kOziTrackFileStart)) {
        const std::vector<std::string> lines = Lines(AsText(file));
        // The header lines are skipped, or the whole file if it is shorter than the header. Any
        // remaining line containing a comma counts as a point.
        holdsPoints = std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), kTrackFileHeaderLines)),
                                  lines.end(), [](const std::string& l) { return Fields(l).size() >= 2; });
    } else {
        // Any file not headed like an OziExplorer track is read as a record dump.
        const std::vector<DeviceRecord> records = DumpFileRecords(file);
        holdsPoints = std::any_of(records.begin(), records.end(),
                                  [](const DeviceRecord& r) { return r.IsValidTrackPoint(); });
    }
    return holdsPoints ? ERROR_NUM : ERROR_FORMAT;
}

}  // namespace orvosync
