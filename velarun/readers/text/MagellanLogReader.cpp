/*
 * Reads a Magellan track log straight into a session. readMagellanLog empties the session, opens
 * the file and passes it to readPoints. readPoints grows the point array in blocks of kPointBlock
 * and turns each line into a point through parseLine and fillPoint. describeSession then builds
 * the single file, track and segment around the points that were read. The first line that does
 * not parse ends the reading.
 */
#include "velarun/readers/text/MagellanLogReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/input/InputFile.h"
#include "velarun/load/LoadMessages.h"
#include "velarun/load/ReadGPSFiles.h"
#include "velarun/load/TextLines.h"
#include "velarun/model/Format.h"
#include "velarun/model/Numbers.h"
#include "velarun/model/SegmentName.h"
#include "velarun/model/UtcTime.h"
#include "velarun/readers/ReaderMessages.h"
#include "velarun/readers/text/ScanCursor.h"

namespace velarun {

namespace {

constexpr std::size_t kPointBlock = 1000;
constexpr double kMetresPerFoot = 0.3048;

// The values of one log line after its sentence name, in line order; each hemisphere, unit and
// status is a single character, and date is ddmmyy as an integer.
struct LogLine {
    double latitude = 0.0;
    char northSouth = 0;
    double longitude = 0.0;
    char eastWest = 0;
    double altitude = 0.0;
    char altitudeUnit = 0;
    double clock = 0.0;
    char status = 0;
    int date = 0;
};

// The fields after the line's first one; false when the line does not give all of them.
bool parseLine(const char* line, LogLine& out) {
    if (line[0] == '\0') return false;
    // The search starts after the first character and skips up to the first comma, so the sentence
    // name itself is never parsed.
    const char* comma = std::strchr(line + 1, ',');
    if (comma == nullptr) return false;
    ScanCursor scan(comma + 1);
    scan.real(out.latitude).literal(',').character(out.northSouth).literal(',');
    scan.real(out.longitude).literal(',').character(out.eastWest).literal(',');
    scan.real(out.altitude).literal(',').character(out.altitudeUnit).literal(',');
    // The status is followed by two commas with nothing between them, so the field between them
    // must be empty for the date to be read.
    scan.real(out.clock).literal(',').character(out.status).literal(',').literal(',').integer(out.date);
    return scan.ok();
}

// ddmm.mm to degrees.
double degreesFromLog(double value) {
    // Example: 4807.038 gives scaled 48.07038 and degrees 48; 0.07038 * 10 / 6 is about 0.1173, so
    // the result is 48.1173.
    const double scaled = value / 100;
    const double degrees = std::trunc(scaled);
    return degrees + (scaled - degrees) * 10 / 6;
}

void fillPoint(const LogLine& line, TrackPoint& point) {
    point = TrackPoint{};
    // A line whose status is not A still becomes a point: the point keeps all the TrackPoint
    // defaults, and readPoints counts it like any other.
    if (line.status != 'A' && line.status != 'a') return;
    // Example: date 250323 gives day 25, month 3, year 2023. Each part is clamped, so the year
    // always falls in 2000..2050.
    const int day = std::clamp(line.date / 10000, 1, 31);
    const int month = std::clamp(line.date / 100 % 100, 1, 12);
    const int year = 2000 + std::clamp(line.date % 100, 0, 50);
    const std::int64_t whole = truncateToInt(line.clock);
    // The clock is hhmmss.ss. Example: 134512.5 gives whole 134512, hours 13, minutes 45, and 12.5
    // seconds left after subtracting 134500.
    const std::int64_t hours = whole / 10000;
    const std::int64_t minutes = whole / 100 % 100;
    const double seconds = line.clock - static_cast<double>(hours * 10000 + minutes * 100);
    // The time is midnight of the date in milliseconds plus the clock's offset in milliseconds,
    // and the sum passes through boundedTimeMs.
    point.timeMs = boundedTimeMs(localSeconds(year, month, day, 0, 0, 0) * 1000 + hours * 3600000 +
                                 minutes * 60000 + roundToInt64(seconds * 1000.0));
    point.latitude = degreesFromLog(line.latitude);
    if (line.northSouth == 'S') point.latitude = -point.latitude;
    point.longitude = degreesFromLog(line.longitude);
    if (line.eastWest == 'W') point.longitude = -point.longitude;
    // Any altitude unit other than 'M' is treated as feet.
    point.altitude = line.altitudeUnit == 'M' ? line.altitude : line.altitude * kMetresPerFoot;
}

// Reads the points into the session's array. False when not even the first block of the
// array could be had.
bool readPoints(InputFile& file, Session& session, UserInterface& ui) {
    PointArray& points = session.points;
    // If the first block cannot be reserved, the user is told and nothing is read.
    if (!points.reserve(kPointBlock)) {
        ui.showMessage(reader_messages::kMagellanOutOfMemory);
        return false;
    }
    TextLineReader lines(file);
    LogLine fields;
    while (const char* line = lines.next()) {
        // Blank lines and '#' comment lines are skipped and do not end the read.
        if (line[0] == '\n' || line[0] == '\r' || line[0] == '#') continue;
        // The first line that does not parse stops the loop; the points read before it are kept.
        if (!parseLine(line, fields)) break;
        // The slot at index size() lies within the reserved capacity, because the array is grown
        // whenever size reaches capacity.
        fillPoint(fields, points[points.size()]);
        points.setSize(points.size() + 1);
        // When the array is full it grows by another block. If that fails, the user is told and
        // reading stops, but the points read so far stay.
        if (points.size() == points.capacity() && !points.reserve(points.capacity() + kPointBlock)) {
            ui.showMessage(reader_messages::kMagellanOutOfMemory);
            break;
        }
    }
    // This is also true when no point was read; readMagellanLog checks the count afterwards.
    return true;
}

// One file, one track and one segment with all points, everything selected.
void describeSession(Session& session) {
    // The segment name reads points[count - 1], so this needs at least one point; readMagellanLog
    // calls it only after checking that.
    const std::size_t count = session.pointCount();
    session.fileCount = 1;
    session.fileFlags.assign(1, FileDataFlags{});
    session.sampleIntervalMs.assign(1, 0);
    // A log has no format code of its own; it is read as a new document's default format,
    // which carries no special rules.
    session.fileFormats.assign(1, SourceFormat::Gpx);
    session.format = SourceFormat::Gpx;
    session.trackInfos.assign(1, TrackInfo{0, reader_messages::kMagellanTrackInfo});
    TrackSegment segment;
    segment.name = segmentName(session.points[0].timeMs, session.points[count - 1].timeMs, static_cast<int>(count));
    segment.pointCount = static_cast<int>(count);
    session.segments.assign(1, segment);
    session.selectedFiles.assign(1, 0);
    session.selectedSegments.assign(1, 0);
}

}  // namespace

bool readMagellanLog(const std::string& path, Session& session, UserInterface& ui) {
    // The previous contents are released before the file is opened, so a failed open also leaves
    // the session emptied.
    ReleaseSession(session);
    resetDocumentFlags(session);
    InputFile file;
    if (!file.open(path)) {
        ui.showMessage(format(load_messages::kCannotOpen, path.c_str()));
        return false;
    }
    if (!readPoints(file, session, ui)) return false;
    if (session.pointCount() == 0) {
        ui.showMessage(load_messages::kNoTrackpoints);
        // A file with no usable lines is released again, so the caller gets back an empty session.
        ReleaseSession(session);
        return false;
    }
    describeSession(session);
    return true;
}

}  // namespace velarun
