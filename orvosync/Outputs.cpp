/*
 * Writes the file sets for each kind of download or log. Every writer first removes earlier
 * outputs of the name and then writes an intermediate file (waypoint, route, track or NMEA text).
 * It feeds that file to gpsbabel for GPX and KML as target.choice asks, and finally removes the
 * intermediate if it was not chosen itself. Removing first means a gpsbabel run that produces
 * nothing leaves no GPX or KML from an earlier run. The return value comes only from the files
 * this code writes itself.
 */
#include "orvosync/Outputs.h"

#include <initializer_list>

#include "libs/returncodes/ReturnCode.h"
#include "orvosync/Messages.h"
#include "orvosync/OutputFile.h"
#include "orvosync/OziFiles.h"

namespace orvosync {

namespace {

std::string WithExtension(const std::string& name, std::string_view extension) {
    return name + std::string(extension);
}

// The bare name is left alone: it is not one of these outputs and may well be the user's input file.
void RemoveOutputs(const std::string& name, std::initializer_list<std::string_view> extensions) {
    // The results of RemoveFile are not checked here; the write that follows decides whether the
    // name could be taken.
    for (std::string_view extension : extensions) RemoveFile(WithExtension(name, extension));
}

// gpsbabel's GPX and KML outputs of one input, as chosen.
void ConvertToGpxAndKml(const OutputTarget& target, const char* mode, const char* inputFormat, const std::string& input,
                        const std::string& filter, const char* kmlOptions, const std::string& outputBase) {
    // Each chosen format is a separate gpsbabel run from the same input; the KML run takes the
    // caller's kmlOptions in place of a fixed output format.
    if (target.choice.gpx) {
        target.gpsbabel.Convert(mode, inputFormat, input, filter, text::kGpsbabelGpx,
                                WithExtension(outputBase, text::kGpxExtension));
    }
    if (target.choice.kml) {
        target.gpsbabel.Convert(mode, inputFormat, input, filter, kmlOptions,
                                WithExtension(outputBase, text::kKmlExtension));
    }
}

}  // namespace

int WriteWaypointOutputs(const OutputTarget& target, std::span<const DeviceRecord> waypoints,
                         std::uint32_t serialNumber) {
    // An empty list writes nothing and leaves any earlier outputs in place.
    if (waypoints.empty()) return ERROR_NULL_WAYPOINT;
    RemoveOutputs(target.name, {text::kWaypointExtension, text::kGpxExtension, text::kKmlExtension});
    const std::string wpt = WithExtension(target.name, text::kWaypointExtension);
    if (const int written = WriteTextFile(wpt, WaypointFileText(waypoints, serialNumber)); written != CMD_SUCCESS) {
        return written;
    }
    // gpsbabel reads the .wpt just written, so that file must exist even when only GPX or KML was
    // chosen; in that case it is removed afterwards.
    ConvertToGpxAndKml(target, text::kGpsbabelWaypoints, text::kGpsbabelOzi, wpt, "", text::kKmlWaypointsOrRoutes,
                       target.name);
    if (!target.choice.wpt) RemoveFile(wpt);
    return CMD_SUCCESS;
}

int WriteRouteOutputs(const OutputTarget& target, std::span<const RouteRecords> routes,
                      std::span<const DeviceRecord> waypoints, std::uint32_t serialNumber) {
    if (routes.empty()) return ERROR_NULL_ROUTE;
    RemoveOutputs(target.name, {text::kGpxExtension, text::kKmlExtension});
    // The route file takes the bare name, so that name must be cleared first. A folder, device or
    // pipe of that name makes RemoveFile fail, and the call stops with ERROR_FILE_EXIST before
    // anything is written.
    if (!RemoveFile(target.name)) return ERROR_FILE_EXIST;
    if (const int written = WriteTextFile(target.name, RouteFileText(routes, waypoints, serialNumber));
        written != CMD_SUCCESS) {
        return written;
    }
    // No choice removes the route file; the choices only gate the GPX and KML runs.
    ConvertToGpxAndKml(target, text::kGpsbabelRoutes, text::kGpsbabelOzi, target.name, "", text::kKmlWaypointsOrRoutes,
                       target.name);
    return CMD_SUCCESS;
}

int WriteDeviceTrackOutputs(const OutputTarget& target, std::span<const DeviceRecord> records,
                            std::uint32_t serialNumber) {
    if (records.empty()) return ERROR_NULL_TRACK;
    RemoveOutputs(target.name,
                  {text::kTrackExtension, text::kNmeaExtension, text::kGpxExtension, text::kKmlExtension});
    const std::string plt = WithExtension(target.name, text::kTrackExtension);
    if (const int written = WriteTextFile(plt, DeviceTrackFileText(records, serialNumber)); written != CMD_SUCCESS) {
        return written;
    }
    // The NMEA text is built from the records directly, one RMC and GGA pair per record, not from
    // the .plt file.
    if (target.choice.nmea) {
        std::string nmea;
        for (const DeviceRecord& r : records) nmea += DeviceTrackSentences(r);
        if (const int written = WriteTextFile(WithExtension(target.name, text::kNmeaExtension), nmea);
            written != CMD_SUCCESS) {
            return written;
        }
    }
    ConvertToGpxAndKml(target, text::kGpsbabelTracks, text::kGpsbabelOzi, plt, "", text::kKmlDeviceTrack, target.name);
    if (!target.choice.plt) RemoveFile(plt);
    return CMD_SUCCESS;
}

namespace {

// The NMEA file of a binary log, after removing every output of the name. Gives its path.
int WriteLogNmea(const OutputTarget& target, std::span<const LogFix> fixes, std::string (*sentences)(const LogFix&),
                 std::string& nmea) {
    // An empty fixes span still clears the old outputs and writes an empty NMEA file. The path is
    // stored in nmea before the write so that the caller can convert the file and later remove it.
    RemoveOutputs(target.name,
                  {text::kNmeaExtension, text::kTrackExtension, text::kGpxExtension, text::kKmlExtension});
    nmea = WithExtension(target.name, text::kNmeaExtension);
    std::string text;
    for (const LogFix& f : fixes) text += sentences(f);
    return WriteTextFile(nmea, text);
}

}  // namespace

int WriteSbpOutputs(const OutputTarget& target, std::span<const LogFix> fixes) {
    std::string nmea;
    if (const int written = WriteLogNmea(target, fixes, SbpSentences, nmea); written != CMD_SUCCESS) return written;
    if (target.choice.plt) {
        // The SBP track file is made straight from the fixes, not through gpsbabel.
        if (const int written = WriteTextFile(WithExtension(target.name, text::kTrackExtension), LogTrackFileText(fixes));
            written != CMD_SUCCESS) {
            return written;
        }
    }
    ConvertToGpxAndKml(target, text::kGpsbabelTracks, text::kGpsbabelNmea, nmea, text::kSplitAtTwoHours,
                       text::kKmlSbpTrack, target.name);
    if (!target.choice.nmea) RemoveFile(nmea);
    return CMD_SUCCESS;
}

int WriteSbnOutputs(const OutputTarget& target, std::span<const LogFix> fixes) {
    std::string nmea;
    if (const int written = WriteLogNmea(target, fixes, SbnSentences, nmea); written != CMD_SUCCESS) return written;
    if (target.choice.plt) {
        // For SBN logs the track file is gpsbabel's OziExplorer output of the NMEA file, produced
        // before GPX and KML from the same input.
        target.gpsbabel.Convert(text::kGpsbabelTracks, text::kGpsbabelNmea, nmea, "", text::kGpsbabelOzi,
                                WithExtension(target.name, text::kTrackExtension));
    }
    ConvertToGpxAndKml(target, text::kGpsbabelTracks, text::kGpsbabelNmea, nmea, "", text::kKmlDeviceTrack,
                       target.name);
    return CMD_SUCCESS;
}

}  // namespace orvosync
