/*
 * Writes the selected track segments as one KML path and opens it in an external viewer.
 * overlayPointChoice turns the session's sample interval and time limits into a step and bounds in
 * milliseconds. WriteKml builds the coordinate tuples one segment at a time, then writes the head,
 * the tuples and the tail. ShowKmlOverlay writes the file into the program's data folder and hands
 * it to the viewer.
 */
#include "velarun/export/KmlExport.h"

#include <algorithm>

#include "libs/text/OutputFile.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/SegmentRanges.h"
#include "velarun/model/Format.h"
#include "velarun/model/SpeedUnits.h"
#include "velarun/platform/ProgramFolders.h"

namespace velarun {

namespace texts = export_texts;

namespace {

// The head leaves the coordinates element open, and kKmlTail closes it together with every
// enclosing element.
constexpr const char* kKmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Document xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
    "<name>GPS device</name>\n"
    "<visibility>1</visibility>\n"
    "<Style id=\"lineStyle\">\n"
    "  <LineStyle>\n"
    "   <color>A00000FF</color>\n"
    "    <width>3</width>\n"
    "  </LineStyle>\n"
    "</Style>\n"
    "<Folder>\n"
    "<name>Tracks</name>\n"
    "<visibility>1</visibility>\n"
    "<Folder>\n"
    "  <visibility>1</visibility>\n"
    "\t<Placemark>\n"
    "\t  <styleUrl>#lineStyle</styleUrl>\n"
    "\t  <name>Path</name>\n"
    "\t  <MultiGeometry>\n"
    "\t    <LineString>\n"
    "\t      <coordinates>\n";

constexpr const char* kKmlTail =
    "\n"
    "\t      </coordinates>\n"
    "\t    </LineString>\n"
    "\t  </MultiGeometry>\n"
    "\t</Placemark>\n"
    "</Folder>\n"
    "</Folder>\n"
    "</Document>\n";

bool withinBounds(const TrackPoint& p, const KmlPointChoice& choice) {
    // A zero bound means that side is unbounded.
    return (choice.lowerMs == 0 || p.timeMs >= choice.lowerMs) && (choice.upperMs == 0 || p.timeMs <= choice.upperMs);
}

// The tuples of one segment: its first point and every step-th after it.
void appendSegment(std::string& tuples, std::span<const TrackPoint> points, const KmlPointChoice& choice,
                   bool speedAsHeight) {
    // The step counts every point in the segment, so a point skipped below is not replaced by its
    // neighbour.
    for (std::size_t i = 0; i < points.size(); i += static_cast<std::size_t>(choice.step)) {
        const TrackPoint& p = points[i];
        if (p.status == 0 || !withinBounds(p, choice)) continue;
        // With speedAsHeight the altitude is replaced by speed divided by kKmhPerKnot.
        const double height = speedAsHeight ? p.speed / kKmhPerKnot : p.altitude;
        tuples += format("%.8f,%.8f,%.2f ", p.longitude, p.latitude, height);
    }
}

}  // namespace

KmlPointChoice overlayPointChoice(const Session& session) {
    KmlPointChoice choice;
    // Only the first segment's interval sets the step for every segment.
    const std::int32_t interval = session.sampleIntervalMs.empty() ? 0 : session.sampleIntervalMs.front();
    // An unknown interval (0) counts as one second.
    choice.step = interval >= 1 ? std::max(1, 1000 / interval) : 1;
    // Limits in seconds become milliseconds, and a limit of 0 stays 0, which means no bound.
    choice.lowerMs = session.startLimit * 1000;
    choice.upperMs = session.stopLimit * 1000;
    return choice;
}

bool WriteKml(const std::string& path, std::span<const int> selectedSegments, std::span<const int> pointCounts,
              std::span<const TrackPoint> points, const KmlPointChoice& choice, UserInterface& ui) {
    // These inputs are refused without a message, and ShowKmlOverlay then reports them as a failed
    // save.
    if (path.empty() || points.empty() || selectedSegments.empty() || pointCounts.empty() || choice.step < 1)
        return false;
    OutputFile file;
    if (!file.open(path, OutputFile::Mode::Text)) {
        ui.showMessage(format(texts::kCannotOpenKml, path.c_str()));
        return false;
    }
    // The question comes only after the file has opened.
    const bool speedAsHeight = ui.askYesNo(texts::kSpeedElevationQuestion);
    const SegmentRanges ranges(pointCounts, points.size());
    std::string tuples;
    for (int s : selectedSegments) {
        const SegmentRanges::Range range = ranges.of(s);
        // Each selected segment index maps to a first and end index into points, and only that
        // slice is written.
        appendSegment(tuples, points.subspan(range.first, range.end - range.first), choice, speedAsHeight);
    }
    // All the tuples are built before anything is written, and commit runs only if every write
    // succeeded.
    return file.write(kKmlHead) && file.write(tuples) && file.write(kKmlTail) && file.commit();
}

bool ShowKmlOverlay(const Session& session, const std::optional<std::string>& dataFolder, UserInterface& ui) {
    if (!dataFolder) {
        ui.showMessage(kNoProgramFolder);
        return false;
    }
    const std::string path = *dataFolder + "/" + texts::kKmlFileName;
    if (!WriteKml(path, session.selectedSegments, segmentPointCounts(session), session.points.all(),
                  overlayPointChoice(session), ui)) {
        ui.showMessage(texts::kCannotSaveKml);
        return false;
    }
    // The file stays in the data folder even when the viewer cannot be started.
    if (!ui.openExternally(path)) {
        ui.showMessage(format(texts::kCannotStartViewer, texts::kViewerName));
        return false;
    }
    return true;
}

}  // namespace velarun
