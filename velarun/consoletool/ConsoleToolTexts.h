#pragma once

// Texts shown around starting the console tool, kept together so each exists once.
namespace velarun::console_tool_texts {

inline constexpr const char* kToolName = "orvosync";
inline constexpr const char* kToolNotFound = "'%s' not found!\ncopy to:\n'%s'";
inline constexpr const char* kCannotStart = "cannot start\n'%s'\nin\n'%s'";
inline constexpr const char* kExecutionError = "Error %d during execution of '%s':\n%s";
inline constexpr const char* kUnknownError = "UNKNOWN_ERROR";
// The code the program gives a run that could not be started.
inline constexpr int kNotStartedCode = -1;
inline constexpr const char* kNotStartedName = "CMD_ERROR";
// A tool that hangs on a dead link is stopped.
inline constexpr const char* kTimedOut = "'%s' did not finish within %d seconds and was stopped!";

// The download through the tool.
inline constexpr const char* kDownloadFileType = "BIN-files (*.bin)";
inline constexpr const char* kDownloadFilePattern = "*.bin";
inline constexpr const char* kAllFilesType = "All Files (*.*)";
inline constexpr const char* kAllFilesPattern = "*.*";
inline constexpr const char* kDownloadExtension = ".bin";
inline constexpr const char* kRenamed = "'%s'\nrenamed\n'%s'";
inline constexpr const char* kCannotRename = "'%s'\ncannot be renamed!";
inline constexpr const char* kSwitchOn = "switch Orvo on and activate OrvoSync-mode!";
inline constexpr const char* kSpeedListFile = "OrvoOutFile.txt";
inline constexpr const char* kBestSpeedListTitle = "Best Speed List";
inline constexpr const char* kBestRunsFromLogger = "best runs from Orvo-Speed-logger";
inline constexpr const char* kWaypointFileBase = "OrvoWayPoints";
inline constexpr const char* kWaypointFileExtension = ".wpt";
// Every file a waypoint conversion replaces beside the output name it is given.
inline constexpr const char* kWaypointConversionOutputs[] = {".wpt", ".gpx", ".kml"};

}  // namespace velarun::console_tool_texts
