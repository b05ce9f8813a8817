/*
 * Turns the points of a session into the point list's texts: the columns chosen from the switches,
 * header labels, cell texts, row colours, the window of rows to show and the status-bar line. The
 * constructor fixes the column order once; header and cell then switch on the column, and cell
 * reads the point by its index in the whole session. The class keeps references to the session and
 * the settings, so both must outlive it. Segment starts come from walking the segments' point
 * counts in order.
 */
#include "velarun/ui/models/PointListFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "velarun/analysis/CCruncher.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/model/UtcTime.h"

namespace velarun::ui {

namespace {


CalendarTime utc(std::int64_t timeMs) { return calendarFromMs(timeMs); }

// Speed errors need accuracy values in the session and either device speeds or a nonzero variant.
bool speedErrorsShown(const Session& session) {
    return session.hasSpeedAccuracy && (session.analysis.useDopplerSpeeds || session.analysis.dopplerVariant != 0);
}

// Degrees, minutes and seconds as the status bar writes them: 52°31"12.34'
std::string dms(double degrees) {
    // The sign is taken off and written once in front, so the minutes and seconds are always
    // positive. Example: -52.52 gives whole 52, minutes 31 and seconds of about 12.00, written
    // with a leading minus.
    const bool negative = degrees < 0.0;
    double rest = std::fabs(degrees);
    const int whole = static_cast<int>(rest);
    rest = (rest - whole) * 60.0;
    const int minutes = static_cast<int>(rest);
    const double seconds = (rest - minutes) * 60.0;
    return format("%s%d\xC2\xB0%d\"%.2f'", negative ? "-" : "", whole, minutes, seconds);
}

// A flat approximation: the longitude step is shrunk by the cosine of the mean latitude, and
// atan2(east, north) makes 0 north and 90 east. Negative results are moved into 0 to 360. Two
// equal points give atan2(0, 0), so 0.
double bearingDegrees(const TrackPoint& from, const TrackPoint& to) {
    const double meanLatitude = (from.latitude + to.latitude) * 0.5 * std::numbers::pi / 180.0;
    const double east = (to.longitude - from.longitude) * std::cos(meanLatitude);
    const double north = to.latitude - from.latitude;
    double bearing = std::atan2(east, north) * 180.0 / std::numbers::pi;
    if (bearing < 0.0) bearing += 360.0;
    return bearing;
}

}  // namespace

// A factor below 1.5 gives "[km/h]", from 1.5 up to 1.8 "[mph]", and 1.8 or above "[knots]".
std::string speedUnitLabel(double unitFactor) {
    if (unitFactor < 1.5) return "[km/h]";
    if (unitFactor < 1.8) return "[mph]";
    return "[knots]";
}

PointListFormat::PointListFormat(const Session& session, const AppSettings& app, bool sats,
                                 const DisplaySwitches& display)
    : session_(session), app_(app), deviceSpeeds_(session.analysis.useDopplerSpeeds) {
    // These four columns always come first; the rest follow in the order of the PointColumn enum,
    // each only when its condition holds.
    columns_ = {PointColumn::Number, PointColumn::Time, PointColumn::Step, PointColumn::Speed};
    if (speedErrorsShown(session)) columns_.push_back(PointColumn::SpeedError);
    columns_.push_back(PointColumn::Acceleration);
    if (sats || display.vicinity) columns_.push_back(PointColumn::Sats);
    if (display.hdop) columns_.push_back(PointColumn::Hdop);
    if (display.doppler) columns_.push_back(PointColumn::CourseOrDoppler);
    // A course error needs the doppler switch, device speeds and at least one accuracy, since cell
    // estimates it from the speed accuracy when there is no course accuracy.
    if (display.doppler && deviceSpeeds_ && (session.hasCourseAccuracy || session.hasSpeedAccuracy))
        columns_.push_back(PointColumn::CourseError);
    columns_.push_back(PointColumn::Altitude);
    if (display.doppler && deviceSpeeds_) {
        columns_.push_back(PointColumn::VerticalSpeed);
        if (session.hasVerticalSpeedAccuracy) columns_.push_back(PointColumn::VerticalSpeedError);
    }
}

std::string PointListFormat::header(PointColumn column) const {
    const double unit = session_.analysis.unitFactor;
    switch (column) {
    case PointColumn::Number: return "#";
    case PointColumn::Time: return "time";
    case PointColumn::Step: return "[s]";
    case PointColumn::Speed: return speedUnitLabel(unit);
    case PointColumn::SpeedError: return "+/-";
    case PointColumn::Acceleration: return "[m/s\xC2\xB2]";
    case PointColumn::Sats: return "Sats";
    case PointColumn::Hdop: return "HDoP";
    case PointColumn::CourseOrDoppler: return deviceSpeeds_ ? "COG[\xC2\xB0]" : "Doppler";
    // The bracketed label marks a value estimated from the speed accuracy rather than read from
    // the point.
    case PointColumn::CourseError: return session_.hasCourseAccuracy ? "+/-" : "(+/-)";
    case PointColumn::Altitude: return "Alt[m]";
    // Same thresholds as speedUnitLabel, with a shorter knots label.
    case PointColumn::VerticalSpeed: return unit < 1.5 ? "[km/h]" : unit < 1.8 ? "[mph]" : "[knts]";
    case PointColumn::VerticalSpeedError: return "+/-";
    }
    return {};
}

double PointListFormat::speedError(const TrackPoint& point) const {
    // Variant 1 takes the 3D accuracy, variant 2 the ECEF one, and any other value the plain speed
    // accuracy.
    switch (session_.analysis.dopplerVariant) {
    case 1: return point.speedAccuracy3d;
    case 2: return point.speedAccuracyEcef;
    default: return point.speedAccuracy;
    }
}

// Segments lie end to end in the point array; a negative point count counts as zero. An index past
// every segment returns 0.
std::size_t PointListFormat::segmentFirstPoint(std::size_t index) const {
    std::size_t end = 0;
    for (const TrackSegment& segment : session_.segments) {
        const std::size_t begin = end;
        end += static_cast<std::size_t>(std::max(segment.pointCount, 0));
        if (index < end) return begin;
    }
    return 0;
}

std::string PointListFormat::cell(PointColumn column, std::size_t index) const {
    const TrackPoint& point = session_.points[index];
    const double unit = session_.analysis.unitFactor;
    switch (column) {
    case PointColumn::Number: return format("%4d", static_cast<int>(index + 1));
    case PointColumn::Time: {
        const CalendarTime t = utc(point.timeMs);
        return format("%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
    }
    case PointColumn::Step: {
        // A segment's first point has no previous point to step from, so it shows its source
        // file's sample interval when device speeds are used, else 0.0.
        if (index == segmentFirstPoint(index)) {
            const int file = std::max(session_.sourceFileOfPoint(index), 0);
            const double interval =
                deviceSpeeds_ && static_cast<std::size_t>(file) < session_.sampleIntervalMs.size()
                    ? session_.sampleIntervalMs[static_cast<std::size_t>(file)] / 1000.0
                    : 0.0;
            return format("%5.1f", interval);
        }
        // Steps of 1 to 999 ms get three decimals, so 200 ms reads "0.200"; zero, negative or
        // whole-second steps get one, so 1000 ms reads "  1.0".
        const std::int64_t ms = point.timeMs - session_.points[index - 1].timeMs;
        return format(ms >= 1 && ms <= 999 ? "%5.3f" : "%5.1f", static_cast<double>(ms) / 1000.0);
    }
    // A negative speed shows as 0.000.
    case PointColumn::Speed: return format("%6.3f", std::max(point.speed, 0.0) / unit);
    case PointColumn::SpeedError: return format("%5.3f", speedError(point) / unit);
    case PointColumn::Acceleration: {
        // The step acceleration is bounded by the segment start so it never reaches into the
        // previous segment; an empty result shows "na".
        const std::size_t first = segmentFirstPoint(index);
        const auto acceleration = CCruncher{}.StepAcceleration(session_.points.all(), index, first, deviceSpeeds_,
                                                               session_.analysis.filtersOn);
        return acceleration ? format("%4.1f", *acceleration) : std::string("na");
    }
    case PointColumn::Sats: return format("%2d", point.satsUsed);
    case PointColumn::Hdop: return format(session_.format == SourceFormat::Ubx ? "%4.2f" : "%4.1f", point.hdop);
    case PointColumn::CourseOrDoppler:
        return deviceSpeeds_ ? format("%5.1f", point.course) : format("%5.2f", point.groundSpeed / unit);
    case PointColumn::CourseError: {
        if (session_.hasCourseAccuracy) return format("%5.1f", point.courseAccuracy);
        // Without a course accuracy the error is the angle whose tangent is the speed error over
        // the ground speed: 0.5 over 5 gives about 5.7 degrees. A zero or negative ground speed
        // shows 0.0 and avoids the division.
        const double estimate =
            point.groundSpeed > 0.0 ? std::atan(point.speedAccuracy / point.groundSpeed) * 180.0 / std::numbers::pi : 0.0;
        return format("%5.1f", estimate);
    }
    case PointColumn::Altitude: return format("%4.1f", point.altitude);
    case PointColumn::VerticalSpeed: return format("%4.1f", point.verticalSpeed / unit);
    case PointColumn::VerticalSpeedError: return format("%3.1f", point.verticalSpeedAccuracy / unit);
    }
    return {};
}

RowColour PointListFormat::colour(std::size_t index) const {
    const TrackPoint& point = session_.points[index];
    // The checks run in order and the first match wins: status 0, then bit value 2, then bit value
    // 4, then outside the corridor or slow, then any status other than 1; only status 1 with none
    // of these stays white.
    const bool outsideCorridor = session_.analysis.constrainToGates && point.mark == 0;
    // The point speed is compared in km/h, so the minimum in knots is converted first.
    const bool slow = point.speed < app_.minAnalysisSpeedKnots * kKmhPerKnot;
    if (point.status == 0) return {255, 50, 200};
    if (point.status & 2u) return {255, 100, 50};
    if (point.status & 4u) return {160, 160, 255};
    if (outsideCorridor || slow) return {255, 220, 50};
    if (point.status != 1) return {255, 100, 50};
    return {255, 255, 255};
}

PointListWindow pointListWindow(const Session& session) {
    std::size_t selected = 0;
    // Only selected segments with valid indices count toward the rows.
    for (int s : session.selectedSegments)
        if (s >= 0 && static_cast<std::size_t>(s) < session.segments.size())
            selected += static_cast<std::size_t>(std::max(session.segments[static_cast<std::size_t>(s)].pointCount, 0));
    PointListWindow window;
    // Rows are capped by the selection, by 1000 and by the points there are.
    window.rows = std::min({selected, kMaxPointRows, session.pointCount()});
    if (session.markedPoints.empty() || window.rows == 0) return window;

    const auto marked = static_cast<std::size_t>(std::max(session.markedPoints.front(), 0));
    std::size_t segmentBegin = 0;
    std::size_t segmentEnd = session.pointCount();
    std::size_t end = 0;
    for (const TrackSegment& segment : session.segments) {
        const std::size_t begin = end;
        end += static_cast<std::size_t>(std::max(segment.pointCount, 0));
        if (marked < end) {
            segmentBegin = begin;
            segmentEnd = std::min(end, session.pointCount());
            break;
        }
    }
    const std::size_t quarter = window.rows / 4;
    std::size_t first = marked > quarter ? marked - quarter : 0;
    // Example: 400 rows, first marked point 950 in a segment ending at 1000. A quarter is 100, so
    // first is 850; 850 + 400 passes 1000, so it moves back to 600. It is then raised to the
    // segment's start if it fell before it.
    if (first + window.rows > segmentEnd) first = segmentEnd > window.rows ? segmentEnd - window.rows : 0;
    window.firstPoint = std::max(first, segmentBegin);
    return window;
}

std::string pointStatusText(const Session& session, std::size_t index) {
    const TrackPoint& point = session.points[index];
    const CalendarTime t = utc(point.timeMs);
    // The first point is its own previous point, so its bearing is 0.
    const TrackPoint& previous = session.points[index > 0 ? index - 1 : 0];
    std::string text = format("%2d: %02d:%02d:%02d ", static_cast<int>(index + 1), t.hour, t.minute, t.second);
    text += dms(point.latitude) + " " + dms(point.longitude) + " ";
    text += format("%.1fm %.1f\xC2\xB0", point.altitude, bearingDegrees(previous, point));
    // Speeds are shown only when positive, once in km/h and once converted to knots.
    if (point.speed > 0.0) text += format(" %6.3fkm/h %6.3fknots", point.speed, point.speed / kKmhPerKnot);
    return text;
}

}  // namespace velarun::ui
