/*
 * Named text constants for the messages and questions of the loading code. The ones with %s, %d or
 * %02d are printf-style patterns that are filled in through format before they are shown.
 */
#pragma once

// Texts the load pipeline shows or asks, kept together so each exists once.
namespace velarun::load_messages {

// Shown when the first file's extension selects no reader. The next text is the one used for a
// later file in the reading loop. Each is kept exactly as written.
inline constexpr const char* kExtensionNotRecognizedFirst = "file extension not recognized!";
inline constexpr const char* kExtensionNotRecognizedLater = "file extension not recognized !";
// The %s takes the file path.
inline constexpr const char* kCannotOpen = "cannot open '%s'!";
// Pipes and devices are read as streams by the formats read front to back; the others say so.
inline constexpr const char* kNotARegularFile = "cannot read '%s': this file type is read from regular files only!";
// Failure texts of the document readers, named in their reader rows and shown when readDocument
// returns false.
inline constexpr const char* kGpxReaderFailed = "LoadGPXXMLFile failed!";
inline constexpr const char* kSmlReaderFailed = "LoadSMLFile failed!";
inline constexpr const char* kXmlReaderFailed = "LoadXMLFile failed!";
// Out-of-memory texts; the last one takes an int through %d.
inline constexpr const char* kOutOfMemory = "ReadGPSFiles: out of memory!";
inline constexpr const char* kOutOfMemoryTrackInfos = "ReadGPSFiles: out of memory 7!";
inline constexpr const char* kOutOfMemorySegments = "ReadGPSFiles: out of memory 6!";
inline constexpr const char* kOutOfMemoryGrow = "ReadGPSFiles: out of memory (%d)";
// Shown when the files together yielded no point; the load then fails.
inline constexpr const char* kNoTrackpoints = "no trackpoints found !";
// A warning only; the load goes on.
inline constexpr const char* kUnknownDatum = "unknown Map Datum detected != WGS 84";
inline constexpr const char* kSelectionOutOfMemory = "DefaultSelection: out of memory!";
// One of these is shown for each GPX element left open when a GPX file ends.
inline constexpr const char* kGpxEndNotFound = "GPX-end not found!";
inline constexpr const char* kTrackEndNotFound = "Track-end not found!";
inline constexpr const char* kTracksegmentEndNotFound = "Tracksegment-end not found!";
inline constexpr const char* kTrackpointEndNotFound = "Trackpoint-end not found!";

// Questions put to the user; the firmware text takes two strings.
inline constexpr const char* kAskAverage = "average results from two GPS devices?";
inline constexpr const char* kDifferentFirmware = "units have different firmware versions\n%s != %s";
inline constexpr const char* kAskConcatenate = "concatenate files?";

inline constexpr const char* kNoTrackName = "no trackname";
inline constexpr const char* kNoTimeLimits = "no timelimits";
// Four integers, each printed with at least two digits, two on each side of the dash.
inline constexpr const char* kTimeLimitsText = "%02d:%02d - %02d:%02d";

}  // namespace velarun::load_messages
