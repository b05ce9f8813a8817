#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velarun/consoletool/ConsoleTool.h"
#include "velarun/devices/PortChoice.h"
#include "velarun/devices/garmin/GarminConnection.h"
#include "velarun/load/LoadFiles.h"
#include "velarun/model/Session.h"
#include "velarun/platform/Clock.h"

namespace velarun {

// What the port dialog reports when it ends with OK.
struct PortDialogResult {
    DeviceType deviceType = DeviceType::Garmin;
    std::string downloadFile;        // written by the console tool (device type ConsoleTool)
    std::uint32_t garminUnitId = 0;  // of a Garmin receiver on USB; 0 otherwise
};

// Everything the dialog's read button needs to reach the devices.
struct DeviceDownloads {
    UserInterface& ui;
    Clock& clock;
    ConsoleToolSetup& consoleTool;
    garmin::LinkTiming garminTiming{};
    std::function<std::unique_ptr<garmin::UsbTransport>()> openGarminUsb;  // libusb when not set
    // The MTK logger's download into the session (points, tracks, identity); false when it
    // failed. When not set, the program's own MTK download runs (DownloadMtkTracks).
    std::function<bool(const std::string& devicePath, Session& session)> mtkDownload;
};

// The read button in track-point mode: runs the chosen device's download. A failed console
// tool download turns the choice to Garmin, as the dialog shows afterwards.
PortDialogResult readTrackpoints(PortChoice& choice, Session& session, DeviceDownloads& devices);

// The read button in waypoint mode: replaces the list with the chosen device's waypoints.
void readWaypoints(PortChoice& choice, std::vector<Waypoint>& waypoints, DeviceDownloads& devices);

// The port dialog as the track command sees it: run modally on the session; the result on OK,
// nothing when cancelled.
using TrackPortDialog = std::function<std::optional<PortDialogResult>(Session& session)>;
// The port dialog in waypoint mode: true when it ended with OK.
using WaypointPortDialog = std::function<bool(std::vector<Waypoint>& waypoints)>;

struct TrackDownloadServices {
    UserInterface& ui;
    LoadServices& load;                      // loads the console tool's file (and analyses it)
    std::function<void(Session&)> analyse;   // the full analysis of a device's session
};

// "Download Trackpoints from GPS...": fills the fresh session from a logger. True when the
// session holds a download to show; false when the document is to be discarded (dialog
// cancelled, nothing downloaded, or a failure that was reported).
bool DownloadTracks(Session& session, const TrackPortDialog& portDialog, TrackDownloadServices& services);

// The two halves of DownloadTracks, for a front end that runs the port dialog and the rest on
// different threads. The first empties the session for the download (false: out of memory,
// reported); the second loads the console tool's file or completes a device's session from
// what the dialog gave (nothing: cancelled), and leaves no half download when it fails.
bool PrepareTrackDownload(Session& session, UserInterface& ui);
bool FinishTrackDownload(Session& session, const std::optional<PortDialogResult>& result,
                         TrackDownloadServices& services);

// "Download Waypoints from GPS...": replaces the session's waypoint list from a logger. True
// when at least one waypoint arrived.
bool DownloadWaypoints(Session& session, const WaypointPortDialog& portDialog, UserInterface& ui);

}  // namespace velarun
