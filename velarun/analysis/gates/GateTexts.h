/*
 * Holds the printf-style format strings and fixed labels of the gate analysis in one namespace, so
 * the report, status bar, buoy position listing and gate file dialogs share one copy of each.
 */
#pragma once

// Texts of the gate analysis, its report, the buoy positions and the gate files, kept together
// so each exists once.
namespace velarun::gate_texts {

// Gate report.
inline constexpr const char* kFileHeading = "%s\n\n";
inline constexpr const char* kPassHead = "   #    time      s      km/h    knots     m    km/h    knots degrees\n";
// A pass row: an int index, a clock time as two-digit hours, minutes and seconds, three floats,
// then four bracketed values matching the kPassHead columns.
inline constexpr const char* kPassRow = "%4d: %02d:%02d:%02d %7.3f %7.3f %7.3f [%5.1f %7.3f %7.3f %5.1f]\n";
inline constexpr const char* kCourseSummary = "\n%d gates: best %d runs:\n";
// Single-gate summary: the %g length in metres, a bracketed second metre value and the count of
// best runs.
inline constexpr const char* kSingleSummary = "\ngates: %gm [%gm] best %d runs:\n";
// The degree sign is the single byte 0xB0, as the report has always been written.
inline constexpr const char* kAngleSummary = "\ngates: %gm [%g\xB0] best %d runs:\n";
// Head for rows that show km/h and knots each with a +/- error; it pairs with kRowWithErrors.
inline constexpr const char* kRowHeadWithErrors =
    "   #    time      s      km/h            knots             m    km/h    knots\n";
// Same as kRow, but each speed takes a second float printed after "+/-".
inline constexpr const char* kRowWithErrors =
    "%4d: %02d:%02d:%02d %7.3f %7.3f+/-%5.3f %7.3f+/-%5.3f [%5.1f %7.3f %7.3f]\n";
inline constexpr const char* kRowHead = "   #    time      s      km/h    knots     m    km/h    knots\n";
inline constexpr const char* kRow = "%4d: %02d:%02d:%02d %7.3f %7.3f %7.3f [%5.1f %7.3f %7.3f]\n";
// Fastest run as seconds, km/h and knots on their own line.
inline constexpr const char* kFastestRun = "\nfastest run:\n%7.3fs %7.3fkm/h %7.3fknots\n\n";
// A course average carries only a time; kSingleAverage below adds both speeds.
inline constexpr const char* kCourseAverage = "\naverage[%d]:\n%7.3fs\n\n";
inline constexpr const char* kSingleAverage = "\naverage[%d]:\n%7.3fs %7.3fkm/h %7.3fknots\n\n";
// Separator line that closes one file's block in the gate report.
inline constexpr const char* kFileEnd = "##################################################\n\n";
inline constexpr const char* kRankingAtEnd = "%s\n";

// Status bar.
inline constexpr const char* kMaxSpeedStatus = "max. speed (%gm): %.3fkm/h (%.3fs) [%.1fm %.3fkm/h]";

// "Show Buoy Positions".
inline constexpr const char* kStartHeading = "Start\n";
inline constexpr const char* kFinishHeading = "Finish\n";
inline constexpr const char* kEntryGateHeading = "Entry Gate\n";
// Two coordinates, the first with two-digit degrees and the second with three-digit degrees, each
// as degrees, minutes and fractional seconds followed by one character.
inline constexpr const char* kPositionLine = "%02d\xB0%02d\"%05.2f'%c %03d\xB0%02d\"%05.2f'%c\n";

// Gate files.
inline constexpr const char* kCannotOpen = "cannot open '%s'!";
// File name, then the parser's message on the next line.
inline constexpr const char* kParseError = "error in '%s'\n%s";
// The first %s is looked for inside the file named by the second.
inline constexpr const char* kCannotFind = "cannot find '%s' in '%s'!";
// Filter text and pattern come in pairs for the file dialogs: binary gate files, text gate files
// and all files.
inline constexpr const char* kGateFileFilter = "GPS Gate-filenames (*.gtx)";
inline constexpr const char* kGateFilePattern = "*.gtx";
inline constexpr const char* kTextGateFileFilter = "GPS Gate-filenames (*.gts)";
inline constexpr const char* kTextGateFilePattern = "*.gts";
inline constexpr const char* kAllFilesFilter = "All Files (*.*)";
inline constexpr const char* kAllFilesPattern = "*.*";
// Extension without its dot, for appending to names.
inline constexpr const char* kGateFileExtension = "gtx";
inline constexpr const char* kCreator = "%s - %s";

}  // namespace velarun::gate_texts
