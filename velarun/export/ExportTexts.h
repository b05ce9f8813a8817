#pragma once

#include "velarun/analysis/AnalysisTexts.h"

// Texts of the track, KML, waypoint and image commands, kept together so each exists once.
namespace velarun::export_texts {

inline constexpr const char* kProduct = analysis_texts::kProduct;
inline constexpr const char* kHomePage = analysis_texts::kHomePage;

// Track export.
inline constexpr const char* kNoTrackpoints = "parameter error (no trackpoints, etc. given)";
inline constexpr const char* kTimeRangeQuestion = "save selected timerange only";
inline constexpr const char* kCannotOpenForWriting = "cannot open '%s' for writing!";
inline constexpr const char* kCannotWriteBinary = "cannot write binary file!";
// Any file that could not be written whole; the file of that name, if any, is left as it was.
inline constexpr const char* kCannotWriteFile = "cannot write '%s': %s";
// Writing over a file of the session would lose the points the export leaves out.
inline constexpr const char* kTargetIsInput = "cannot write '%s': it is one of the files being read!";

// KML.
inline constexpr const char* kCannotOpenKml = "cannot open '%s'!";
inline constexpr const char* kSpeedElevationQuestion = "Use speed for elevation?";
inline constexpr const char* kCannotSaveKml = "cannot save KML-file!";
inline constexpr const char* kCannotStartViewer = "cannot start '%s'\n";
inline constexpr const char* kViewerName = "GoogleEarth";
inline constexpr const char* kKmlFileName = "VelarunExport.kml";

// Waypoints.
inline constexpr const char* kWaypointsOutOfMemory = "ReadWaypoints: out of memory!";
inline constexpr const char* kCannotOpen = "cannot open '%s'";
inline constexpr const char* kNoOziHeader = "OziExplorer string not found";
inline constexpr const char* kNoWgs84 = "WGS 84 string not found";
inline constexpr const char* kNoReserved = "Reserved string not found";
inline constexpr const char* kNoWaypoints = "no waypoints found!";
inline constexpr const char* kWaypointsRead = "%d waypoints read";
inline constexpr const char* kUnnamedWaypoint = "WP%03d";
// A converted waypoint dump is written beside the dump under a name no file has yet.
inline constexpr const char* kConvertedWaypoints = "waypoints converted into '%s'";
inline constexpr const char* kFreeNameSuffix = "-%d";

// Background images.
inline constexpr const char* kCannotReadImage = "error reading image file\n'%s'\nuse JPG, PNG, or BMP-images";
inline constexpr const char* kCannotMemorizeImage = "cannot memorize image-filename!";
inline constexpr const char* kBadCoordinateFile = "error reading image coordinate description '%s'!";
inline constexpr const char* kNoCoordinateFile =
    "no image coordinate description,\nadjust image size and position,\nthen press Ctrl + F to register the aligned image";
inline constexpr const char* kCannotOpenCoordinateFile = "cannot open image coordinate description '%s'!";
inline constexpr const char* kCannotWriteCoordinateFile = "error writing image coordinate description '%s'!";
inline constexpr const char* kCoordinateExtension = ".cor";

// File dialogs: (text shown, patterns).
struct TypeEntry {
    const char* description;
    const char* patterns;
};
inline constexpr TypeEntry kTrackTypes[] = {
    {"Orvo-files (sbp)", "*.sbp"}, {"GPX-files (gpx)", "*.gpx"},   {"NMEA-files (txt)", "*.txt"},
    {"CSV-files (csv)", "*.csv"},  {"ASCII-files (dat)", "*.dat"}, {"XML-files (xml)", "*.xml"},
    {"All Files", "*.*"},
};
inline constexpr TypeEntry kWaypointOpenTypes[] = {
    {"GPS Waypoint-files (*.gpx)", "*.gpx"},
    {"OziExplorer (*.wpt)", "*.wpt"},
    {"OV70/90 (*.bin)", "*.bin"},
    {"All Files (*.*)", "*.*"},
};
inline constexpr TypeEntry kWaypointSaveTypes[] = {
    {"GPS Waypoint-filenames (*.gpx)", "*.gpx"},
    {"All Files (*.*)", "*.*"},
};
inline constexpr TypeEntry kImageTypes[] = {
    {"images (*.jpg,*.png,*.bmp,*.gif,*.tif)", "*.jpg;*.png;*.bmp;*.gif;*.tif"},
    {"JPG-images (*.jpg)", "*.jpg"},
    {"PNG-images (*.png)", "*.png"},
    {"BMP-images (*.bmp)", "*.bmp"},
    {"All Files (*.*)", "*.*"},
};

}  // namespace velarun::export_texts
