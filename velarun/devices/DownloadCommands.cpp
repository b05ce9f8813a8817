/*
 * Runs the download commands for tracks and waypoints. readTrackpoints and readWaypoints are the
 * port dialog's read actions for the console tool, Garmin and MTK devices. DownloadTracks resets
 * the session, runs the dialog and then either loads the console tool's file or completes the
 * session a device filled. The failing paths after the dialog release the session and clear its
 * file paths, so no half download is left.
 */
#include "velarun/devices/DownloadCommands.h"

#include "velarun/devices/ConsoleDownload.h"
#include "velarun/devices/DownloadTexts.h"
#include "velarun/devices/garmin/GarminTracks.h"
#include "velarun/devices/garmin/GarminWaypoints.h"
#include "velarun/devices/mtk/MtkDownload.h"
#include "velarun/export/TrackExport.h"

namespace velarun {

namespace texts = download_texts;

namespace {

garmin::GarminPort garminPort(const PortChoice& choice, const DeviceDownloads& devices) {
    return {choice.devicePath(), devices.openGarminUsb, devices.garminTiming};
}

// The document as it stands before a download: no file, no limits, nothing of an earlier one.
bool resetForDownload(Session& session, UserInterface& ui) {
    // Time zone, start and stop limits, plot grid, samples, file list and identity go back to
    // their empty values, with room for exactly one file.
    session.timezoneHours = 0;
    session.startLimit = 0;
    session.stopLimit = 0;
    session.plotGrid = PlotGrid{};
    ReleaseSession(session);
    session.filePaths.clear();
    session.identity = DeviceIdentity{};
    session.fileCount = 1;
    // These assignments may allocate; out of memory is reported and the session released again.
    try {
        session.fileFlags.assign(1, FileDataFlags{});
        session.sampleIntervalMs.assign(1, 0);
        session.fileFormats.assign(1, SourceFormat::Gpx);
    } catch (const std::bad_alloc&) {
        ui.showMessage(texts::kOutOfMemory);
        ReleaseSession(session);
        return false;
    }
    return true;
}

void dropDownload(Session& session) {
    ReleaseSession(session);
    session.filePaths.clear();
}

// A device's points are in the session: one file named after the device, every segment
// selected, the offer to save them at once, and the analysis.
bool completeDeviceSession(Session& session, const PortDialogResult& result, TrackDownloadServices& services) {
    // Set before the check; dropDownload clears it again when no track started.
    session.filePaths.assign(1, session.identity.deviceName);
    if (session.trackInfos.empty()) {
        services.ui.showMessage(texts::kNoTrackStart);
        dropDownload(session);
        return false;
    }
    try {
        // The selections list every index: three segments become {0, 1, 2}.
        session.selectedSegments.resize(session.segments.size());
        session.selectedFiles.resize(static_cast<std::size_t>(session.fileCount));
    } catch (const std::bad_alloc&) {
        services.ui.showMessage(texts::kOutOfMemory);
        dropDownload(session);
        return false;
    }
    for (std::size_t i = 0; i < session.selectedSegments.size(); ++i) session.selectedSegments[i] = static_cast<int>(i);
    for (std::size_t i = 0; i < session.selectedFiles.size(); ++i) session.selectedFiles[i] = static_cast<int>(i);
    session.markedPoints.clear();

    TrackExportInput exportInput = trackExportInput(session);
    exportInput.unitNumber = result.garminUnitId;
    // Garmin downloads are offered as GPX first, and no time limits are asked for when saving.
    exportInput.offerTimeLimits = false;
    exportInput.gpxFirst = result.deviceType == DeviceType::Garmin;
    SaveTrackpoints(exportInput, services.ui);

    // The analysis is optional; without it the session is still kept.
    if (services.analyse) services.analyse(session);
    return true;
}

}  // namespace

PortDialogResult readTrackpoints(PortChoice& choice, Session& session, DeviceDownloads& devices) {
    PortDialogResult result;
    result.deviceType = choice.deviceType();
    switch (choice.deviceType()) {
    case DeviceType::ConsoleTool:
        if (std::optional<std::string> file = DownloadWithConsoleTool(choice.devicePath(), devices.consoleTool, devices.ui))
            result.downloadFile = *file;
        else
            choice.consoleDownloadFailed();
        // Read again because consoleDownloadFailed may change the choice, so a failed console
        // download reports the new device type.
        result.deviceType = choice.deviceType();
        break;
    case DeviceType::Garmin:
        garmin::DownloadGarminTracks(garminPort(choice, devices), session, devices.ui, devices.clock,
                                     result.garminUnitId);
        break;
    case DeviceType::Mtk:
        // A set mtkDownload replaces the built-in MTK download; the status text shows in both
        // cases.
        devices.ui.setStatusText(texts::kRetrievingRecords);
        if (devices.mtkDownload)
            devices.mtkDownload(choice.devicePath(), session);
        else
            DownloadMtkTracks(choice.devicePath(), session, devices.ui);
        break;
    }
    return result;
}

void readWaypoints(PortChoice& choice, std::vector<Waypoint>& waypoints, DeviceDownloads& devices) {
    // Only the console tool and Garmin have a waypoint download; for any other device the list is
    // left as it was.
    if (choice.deviceType() == DeviceType::ConsoleTool) {
        if (!DownloadWaypointsWithConsoleTool(choice.devicePath(), devices.consoleTool, waypoints, devices.ui))
            choice.consoleDownloadFailed();
    } else if (choice.deviceType() == DeviceType::Garmin) {
        garmin::DownloadGarminWaypoints(garminPort(choice, devices), waypoints, devices.ui, devices.clock);
    }
}

bool PrepareTrackDownload(Session& session, UserInterface& ui) { return resetForDownload(session, ui); }

bool FinishTrackDownload(Session& session, const std::optional<PortDialogResult>& result,
                         TrackDownloadServices& services) {
    if (!result) {
        dropDownload(session);
        return false;
    }
    // A console-tool result without a file means the download failed, so the session is dropped;
    // otherwise the file goes through LoadFiles with the load services.
    if (result->deviceType == DeviceType::ConsoleTool) {
        if (result->downloadFile.empty()) {
            dropDownload(session);
            return false;
        }
        return LoadFiles(session, {result->downloadFile}, services.load);
    }
    return completeDeviceSession(session, *result, services);
}

bool DownloadTracks(Session& session, const TrackPortDialog& portDialog, TrackDownloadServices& services) {
    if (!PrepareTrackDownload(session, services.ui)) return false;
    return FinishTrackDownload(session, portDialog(session), services);
}

bool DownloadWaypoints(Session& session, const WaypointPortDialog& portDialog, UserInterface& ui) {
    // Cleared before the dialog, so a cancelled or empty download leaves no old waypoints; only
    // the empty case is reported here.
    session.waypoints.clear();
    if (!portDialog(session.waypoints)) return false;
    if (session.waypoints.empty()) {
        ui.showMessage(texts::kNoWaypoints);
        return false;
    }
    return true;
}

}  // namespace velarun
