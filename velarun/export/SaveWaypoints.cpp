/*
 * Saves waypoints as a GPX file the user chooses: a metadata time from the given UTC seconds, then
 * one wpt per waypoint with position, elevation and an XML-escaped name, written in text mode and
 * committed.
 */
#include "libs/text/OutputFile.h"
#include "velarun/export/ExportTexts.h"
#include "velarun/export/FileTypes.h"
#include "velarun/export/GpxHeading.h"
#include "velarun/export/Waypoints.h"
#include "velarun/export/XmlText.h"
#include "velarun/model/Format.h"
#include "velarun/model/UtcTime.h"

namespace velarun {

namespace texts = export_texts;

bool SaveWaypoints(const std::vector<Waypoint>& waypoints, UserInterface& ui, std::int64_t nowUtcSeconds,
                   int* writeError) {
    // With nothing to save, no dialog is shown.
    if (waypoints.empty()) {
        ui.showMessage(texts::kNoWaypoints);
        return false;
    }
    const std::optional<ChosenFile> chosen = ui.chooseFileToSave(fileTypes(texts::kWaypointSaveTypes), 0, "");
    if (!chosen) return false;
    // The time comes in seconds and is scaled to the milliseconds calendarFromMs takes.
    const CalendarTime now = calendarFromMs(nowUtcSeconds * 1000);
    std::string text = gpxHeading();
    text += format("    <time>%4d-%02d-%02dT%02d:%02d:%02dZ</time>\n", now.year, now.month, now.day, now.hour,
                   now.minute, now.second);
    text += "  </metadata>\n\n";
    for (const Waypoint& waypoint : waypoints) {
        text += format("  <wpt lat=\"%.8f\" lon=\"%.8f\">\n", waypoint.latitude, waypoint.longitude);
        text += format("    <ele>%.1f</ele>\n", waypoint.altitude);
        text += format("    <name>%s</name>\n", escapeXml(waypoint.name).c_str());
        text += "  </wpt>\n";
    }
    text += "</gpx>\n";
    OutputFile file;
    // Success needs the open, the write and the commit; on failure the caller gets the file's
    // error when it asks and shows any message itself.
    if (file.open(chosen->path, OutputFile::Mode::Text) && file.write(text) && file.commit()) return true;
    if (writeError != nullptr) *writeError = file.error();
    return false;
}

}  // namespace velarun
