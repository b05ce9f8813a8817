/*
 * Rereads an NMEA log line by line to recover the satellite counts of the epoch holding a given
 * time, and turns them into the satellite check's text. CheckSatellitesOfMarkedPoint finds the
 * segment holding the first marked point and that segment's file, then passes the point's time to
 * CountSatellitesAt. CountSatellitesAt splits each line with fieldsOf, matches sentence names with
 * isSentence, and reads times with timeOfDayMs and counts with intField. Only the time of day is
 * compared, so the date in timeMs plays no part.
 */
#include "velarun/load/SatelliteCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

#include "velarun/model/Format.h"
#include "libs/input/TextScan.h"

namespace velarun {

namespace {

// The sentences carry only a time of day, so timeMs is reduced modulo this.
constexpr std::int64_t kMsPerDay = 86'400'000;

// The comma-separated fields of a sentence, the name first, without the checksum.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // Cutting at the first '*' keeps the checksum out of the last field; the line ends that
    // getline leaves (the CR of a CRLF file) are stripped next.
    if (const std::size_t star = line.find('*'); star != std::string_view::npos) line = line.substr(0, star);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::vector<std::string_view> fields;
    // Always yields at least one field, and empty fields are kept, so an empty line gives one
    // empty field and "a,,b" gives three; field positions match comma positions.
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// "$GPGGA", "$GNGGA", ...: the three letters after the talker.
bool isSentence(std::string_view name, std::string_view type) {
    // Only a six-character name passes, so "$GPGGA" matches "GGA" while longer names do not; the
    // talker letters are not checked.
    return name.size() == 6 && name[0] == '$' && name.substr(3) == type;
}

// Nothing for a missing, empty or unparsable field, so each caller picks its own fallback.
std::optional<int> intField(const std::vector<std::string_view>& fields, std::size_t index) {
    if (index >= fields.size() || fields[index].empty()) return std::nullopt;
    int value = 0;
    const std::string_view f = fields[index];
    if (scanInt(f.data(), f.data() + f.size(), value) == nullptr) return std::nullopt;
    return value;
}

// hhmmss.sss as milliseconds of the day.
std::optional<std::int64_t> timeOfDayMs(std::string_view field) {
    double value = 0.0;
    if (field.empty() || scanDouble(field.data(), field.data() + field.size(), value) == nullptr) return std::nullopt;
    // Example: 123519.5 gives 12 hours, 35 minutes and 19.5 seconds, so 45319500 ms.
    const int hours = static_cast<int>(value / 10000);
    const int minutes = static_cast<int>(value / 100) % 100;
    const double seconds = value - hours * 10000 - minutes * 100;
    return std::llround((hours * 3600 + minutes * 60 + seconds) * 1000.0);
}

}  // namespace

std::optional<SatelliteCounts> CountSatellitesAt(const std::string& nmeaPath, std::int64_t timeMs) {
    std::ifstream in(nmeaPath, std::ios::binary);
    if (!in) return std::nullopt;
    // The double modulo keeps negative times in range: -1000 gives 86399000.
    const std::int64_t wanted = ((timeMs % kMsPerDay) + kMsPerDay) % kMsPerDay;
    SatelliteCounts counts;
    bool inEpoch = false;
    bool found = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        // fieldsOf never returns an empty vector, so front() is valid even for blank lines.
        const std::string_view name = fields.front();
        const bool gga = isSentence(name, "GGA");
        if (gga || isSentence(name, "RMC")) {
            // A time-bearing sentence with an unreadable time leaves inEpoch as it was.
            const std::optional<std::int64_t> time = fields.size() > 1 ? timeOfDayMs(fields[1]) : std::nullopt;
            if (time) {
                // Times within 1 ms count as the same epoch, absorbing rounding in timeOfDayMs.
                const bool same = std::llabs(*time - wanted) <= 1;
                // The search stops at the first time change after the epoch's GGA, so the first
                // matching epoch in the file wins.
                if (found && !same) break;  // the epoch is over
                inEpoch = same;
            }
            if (gga && inEpoch) {
                // GGA field 7 is the number of satellites used; a blank field gives 0. A later GGA
                // of the same epoch overwrites it.
                counts.usedInFix = intField(fields, 7).value_or(0);
                found = true;
            }
        } else if (inEpoch && isSentence(name, "GSV")) {
            // GSV field 3 is the total in view and is repeated in every GSV of the epoch, so the
            // last readable one is kept.
            counts.inView = intField(fields, 3).value_or(counts.inView);
        }
    }
    // found is set only by a GGA inside the epoch, so an epoch with RMC and GSV alone yields
    // nothing.
    if (!found) return std::nullopt;
    return counts;
}

std::string satelliteCheckText(const SatelliteCounts& counts) {
    return format("%d SatsGGA:", counts.usedInFix) + format(" - %d SatsGSV:", counts.inView);
}

std::optional<std::string> CheckSatellitesOfMarkedPoint(const Session& session) {
    if (session.markedPoints.empty()) return std::nullopt;
    // Only the first marked point is checked; its index counts points across all segments.
    const auto point = static_cast<std::size_t>(session.markedPoints.front());
    if (point >= session.pointCount()) return std::nullopt;
    for (std::size_t segment = 0; segment < session.segments.size(); ++segment) {
        const std::size_t first = session.segmentStart(segment);
        // A segment covers segmentStart up to segmentStart plus pointCount, exclusive; a negative
        // pointCount counts as empty.
        if (point < first || point >= first + static_cast<std::size_t>(std::max(session.segments[segment].pointCount, 0)))
            continue;
        // The point needs a file with a known path that was read as NMEA, or there is no log to
        // reread.
        const int file = session.fileOfSegment(segment);
        if (file < 0 || static_cast<std::size_t>(file) >= session.filePaths.size() ||
            static_cast<std::size_t>(file) >= session.fileFormats.size() ||
            session.fileFormats[static_cast<std::size_t>(file)] != SourceFormat::Nmea)
            return std::nullopt;
        const std::optional<SatelliteCounts> counts =
            CountSatellitesAt(session.filePaths[static_cast<std::size_t>(file)], session.points[point].timeMs);
        if (!counts) return std::nullopt;
        return satelliteCheckText(*counts);
    }
    // Reached when no segment contains the point.
    return std::nullopt;
}

}  // namespace velarun
