/*
 * Holds the fixed texts of the port-selection dialog and the download commands as constexpr C
 * strings in one namespace, so the dialog and the commands share one copy of each. The link texts
 * are what the dialog shows for the chosen device type on a serial port. The two download entries
 * carry an ampersand before their access letter and a tab before their shortcut.
 */
#pragma once

// Texts of the port dialog and the download commands, kept together so each exists once.
namespace velarun::download_texts {

inline constexpr const char* kDialogTitle = "Select COM/USB-Port";
inline constexpr const char* kUsbPort = "USB";
inline constexpr const char* kConsoleToolDevice = "OV70/90";
inline constexpr const char* kGarminDevice = "Garmin";
inline constexpr const char* kMtkDevice = "MTK";
inline constexpr const char* kReadTrackpoints = "Read Trackpoints";
inline constexpr const char* kReadWaypoints = "Read Waypoints";
inline constexpr const char* kSetUp = "Set-Up";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kConsoleToolLink = "OrvoSync";
inline constexpr const char* kGarminLink = "9600,N,8,1";
inline constexpr const char* kMtkLink = "115200,N,8,1";
inline constexpr const char* kOtherLink = "define in NMEA dialog";
inline constexpr const char* kNoSerialPorts = "no COM-port found in Registry!";
inline constexpr const char* kRetrievingRecords = "Retrieving number of records...";

inline constexpr const char* kDownloadTrackpoints = "Download &Trackpoints from GPS...\tCtrl+T";
inline constexpr const char* kDownloadWaypoints = "Download &Waypoints from GPS...\tCtrl+W";
inline constexpr const char* kOutOfMemory = "DownloadTracks: out of memory!";
inline constexpr const char* kNoTrackStart = "Track-Start could not be found!";
inline constexpr const char* kNoWaypoints = "no waypoints found!";

}  // namespace velarun::download_texts
