/*
 * Gathers the fixed messages and printf-style format strings of the receiver link and of the track
 * and waypoint downloads as constexpr C strings, so each is written once. Callers fill in the
 * formats through format().
 */
#pragma once

// Texts of the Garmin link and downloads, kept together so each exists once.
namespace velarun::garmin_texts {

inline constexpr const char* kCannotOpenPort = "Cannot open Serial Communication Port";
inline constexpr const char* kCannotConfigurePort = "Cannot Configure Serial Communication Port";
inline constexpr const char* kCannotSendCommandData = "Cannot Send Command_Data";
inline constexpr const char* kCannotSendProductRequest = "Cannot Send Product_Rqst";
inline constexpr const char* kNotAcknowledged = "command not acknowledged";
inline constexpr const char* kNoUsbDevice = "No Garmin USB-device found!";
inline constexpr const char* kProtocolsDoNotMatch = "data transfer protocols do not match\nunkonwn Garmin GPS";
// A receiver that falls silent in the middle of an exchange.
inline constexpr const char* kNoAnswer = "Garmin GPS does not answer!";

inline constexpr const char* kNoTrackpoints = "no valid trackpoints found!";
inline constexpr const char* kTrackpointCount = "%d trackpoints";
inline constexpr const char* kTracksOutOfMemory = "DownloadTracks: out of memory!";
// Takes the stored and announced counts, then the day, month, year, hour, minute and second of the
// last point.
inline constexpr const char* kTrackpointProgress = "trackpoint %d/%d: %02d.%02d.%4d %02d:%02d:%02d";
inline constexpr const char* kTrackpointRate = "%d trackpoints in %.1fsec (%.1f trackpoints/sec)\n";
inline constexpr const char* kHeaderIndex = "index: %d";
inline constexpr const char* kHeaderNoName = "no name";
// Takes the first and last point times, each already made with kSegmentTime, and then the
// segment's point count.
inline constexpr const char* kSegmentName = "%s - %s   %d points";
inline constexpr const char* kSegmentTime = "%4d.%02d.%02d %02d:%02d:%02d";
// Takes the model text and the product id; it is used for serial receivers only.
inline constexpr const char* kDeviceNameWithId = "%s ID%d";
inline constexpr const char* kUnitId = "%u";

inline constexpr const char* kWaypointCount = "%d waypoints";
inline constexpr const char* kWaypointsOutOfMemory = "ReadWaypoints: out of memory!";
inline constexpr const char* kWaypointProgress = "waypoint %d/%d: %s %.6f %.6f %.1f";
// Pads the name on the left to six characters; longer names are kept whole.
inline constexpr const char* kWaypointName = "%6s";
inline constexpr const char* kWaypointRate = "%d waypoints in %.1fsec (%.1f waypoints/sec)\n";

}  // namespace velarun::garmin_texts
