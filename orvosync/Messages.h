/*
 * Holds the console texts, file line formats, NMEA sentence patterns, gpsbabel arguments and
 * setting names as constants in orvosync::text. The const char* entries are printf formats passed
 * to Format, so the argument types must match every field; the string_view entries are written as
 * they are. Console and file lines end in CR LF, while the two stderr messages end in a bare LF.
 */
#pragma once
// Every text orvosync prints or writes into a file, in one place.

#include <array>
#include <string_view>

#include "libs/returncodes/ReturnCodeTexts.h"

namespace orvosync::text {

// ---- console ----------------------------------------------------------------------------------

inline constexpr std::string_view kVersion = "V1.65(B20081126T)";
// Appended after each hex dump line.
inline constexpr std::string_view kLineEnd = "\r\n";

// The size is fixed at 22: more initializers than elements do not compile, so adding a line means
// raising the size.
inline constexpr std::array<std::string_view, 22> kHelpLines = {
    "ORVOSYNC_CMD -V (show utility version)",
    "ORVOSYNC_CMD -H (show help message)",
    "ORVOSYNC_CMD -C com -I file(get device information)",
    "ORVOSYNC_CMD -C com -B file(backup data)",
    "ORVOSYNC_CMD -C com -S file(restore data)",
    "ORVOSYNC_CMD -C com -R [W|R|T|S] file(read waypoints,routes, tracks or settings file)",
    "ORVOSYNC_CMD -C com -W [W|R|T|S] file(write waypoints,routes, tracks or settings file)",
    "ORVOSYNC_CMD -C com -R SPDT file(read max history speeds in text mode)",
    "ORVOSYNC_CMD -C com -R SBPH file(read SBP 64 bytes header,TruePace need this header)",
    "ORVOSYNC_CMD -C com -D SPDMAX (clear history max speeds)",
    "ORVOSYNC_CMD -C com -D SPDMAXAVG (clear history max avg speeds)",
    "ORVOSYNC_CMD -C com -D [W|R|T|S](delete waypoints,routes, tracks or settings[back to default] )",
    "ORVOSYNC_CMD -C com -V (get device version information)",
    "ORVOSYNC_CMD -C com -X (connection test)",
    "ORVOSYNC_CMD -F W wpt.bin output_file(convert waypoint bin files to Ozi wpt,gpx and kml files)",
    "ORVOSYNC_CMD -F T trk.bin output_file(convert track or logger data bin files to *.plt, *.gpx,*.kml, *.NMEA files)",
    "ORVOSYNC_CMD -F SBP data.SBP output_file(convert SBP files to *.plt, *.gpx,*.kml, *.NMEA files)",
    "ORVOSYNC_CMD -F SBN data.SBN output_file(convert SBN files logged in SD cards to *.plt,*.gpx,*.kml,*.NMEA files)",
    "ORVOSYNC_CMD -C com -L file (download logger data)",
    "ORVOSYNC_CMD -C com -R U NULL (read device user name)",
    "ORVOSYNC_CMD -C com -W U \"GPS USER NAME\" (update device user name, maximum length 13)",
    "NOTE: -F[G|K|N|P|W] G:GPX K:KML N:NMEA P:PLT W:WPT,default:all",
};

// The return code is printed as a decimal number in brackets, with its text in angle brackets,
// between CR LF pairs.
inline constexpr const char* kResultLine = "\r\n[%d]<%s>\r\n";
inline constexpr std::string_view kCodeListTitle = "\r\nReturn code List:\r\n";
// %3d right-aligns the code in three places, so code 5 prints as "CODE [  5] :" before its text.
inline constexpr const char* kCodeListEntry = "CODE [%3d] :%s\r\n";
inline constexpr std::string_view kCodeListEnd = "\r\n";

inline constexpr const char* kQuotedUserName = "\"%s\"";
// The headings line up with the dump lines: the 11 characters of kHexDumpOffset plus the leading
// space of kHexDumpByte put each heading over the second digit of its byte.
inline constexpr std::string_view kHexDumpHeader =
    "             0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F\r\n";
// Offsets are printed as eight hex digits, so the line for byte 32 starts with 00000020h:.
inline constexpr const char* kHexDumpOffset = "%08xh: ";
inline constexpr const char* kHexDumpByte = " %02x";
// Written to stderr when -Z is given a wrong access code: the code argument as the user typed it.
inline constexpr const char* kWrongAccessCode = "%s\n";
// Written to stderr when the console output itself could not be written (a full disk, a closed
// pipe); the run then ends with ERROR_FILE_OPEN unless it had failed already.
inline constexpr std::string_view kCannotWriteOutput = "cannot write the output\n";

inline constexpr std::array<char, 4> kTurningBar = {'-', '|', '/', '\0'};
// Prints one character and then a CR, so the next step overwrites it on the same line.
inline constexpr const char* kTurningBarStep = "%c\r";
// %3d%% prints a right-aligned percentage and a literal percent sign, so 7 gives <  7%>; the CR
// lets the next value overwrite it.
inline constexpr const char* kPercentDone = "<%3d%%>\r";
inline constexpr std::string_view kAllDone = "<100%>\r\n";

// ---- files ------------------------------------------------------------------------------------

inline constexpr const char* kDeviceInfoLine = "%u,%s,%u,%u,%u\r\n";
inline constexpr std::string_view kUnknownUserName = "unknown";

// %08u pads the device number to eight digits and %3d the waypoint count to three places, so
// device 1234 with 5 waypoints gives "Device N00001234,Total waypoints:  5".
inline constexpr const char* kWaypointFileHeader =
    "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2,Device N%08u,Total waypoints:%3d\r\n"
    "Reserved 3\r\n";
inline constexpr const char* kWaypointLine =
    "%3d,%s,%10.7f,%10.7f,0,%d,1,0,0,65535,, 0, 0,0,%d,6,0,17,0,10.0,2,,, \r\n";

inline constexpr const char* kRouteFileHeader =
    "OziExplorer Route File Version 2.1 \r\nWGS 84\r\nReserved 1 \r\nReserved 2,Device N%08u,Total routes:%d \r\n";
inline constexpr const char* kRouteLine = "R,%3d,%s,GPS ROUTE,16711680\r\n";
inline constexpr const char* kRouteWaypointLine =
    "W,%3d,%3d,%3d,%s,%10.7f,%10.7f,0.0000000,%d,1,0,0,65535,,0,0\r\n";
inline constexpr const char* kRouteMissingWaypointLine = "W,%3d,%3d,%3d,ERROR\r\n";

// The header has no final line end, because kTrackPointCount follows it and starts with CR LF.
inline constexpr const char* kDeviceTrackFileHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in feet,UTC \r\nDevice N%08u,Track \r\n"
    "0,2,255,GPS Track %d ,0,0,2,8421376";
inline constexpr std::string_view kSbpTrackFileHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in feet,UTC \r\nTrack \r\n"
    "0,2,255,GPS Track 0 ,0,0,2,8421376";
// %-8d left-aligns the count in eight places, so 42 prints as 42 followed by six spaces.
inline constexpr const char* kTrackPointCount = "\r\n%-8d\r\n";
inline constexpr const char* kDeviceTrackLine = "%10.6f,%10.6f,%2d,%8d, %15.7f, %02d-%s-%02d, %02d:%02d:%02d\r\n";
// Differs from the device track line only in the .%03d milliseconds after the seconds.
inline constexpr const char* kSbpTrackLine =
    "%10.6f,%10.6f,%2d,%8d, %15.7f, %02d-%s-%02d, %02d:%02d:%02d.%03d\r\n";
// Indexed by month number from 1 to 12; index 0 holds "000", so a month of 0 still indexes the
// array.
inline constexpr std::array<std::string_view, 13> kMonthNames = {
    "000", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// NMEA sentences; the checksum trailer is appended separately.
inline constexpr const char* kDeviceRmc = "$GPRMC,%02d%02d%02d.000,%c,%02d%s,%c,%03d%s,%c,%s,%s,%s,,";
// Latitude is printed as %02d degrees and longitude as %03d degrees, each followed by a minutes
// string and a hemisphere letter.
inline constexpr const char* kDeviceGga = "$GPGGA,%02d%02d%02d,%02d%s,%c,%03d%s,%c,1,,,%s,M,,,,";
inline constexpr const char* kSbpGga = "$GPGGA,%02d%02d%02d.%03d,%02d%s,%c,%03d%s,%c,1,%02d,%s,%s,M,,,,";
inline constexpr const char* kSbnGga = "$GPGGA,%02d%02d%02d.%03d,%02d%s,%c,%03d%s,%c,1,%d,%d,%s,M,,,,";
inline constexpr const char* kLogRmc = "$GPRMC,%02d%02d%02d.%03d,%c,%02d%s,%c,%03d%s,%c,%s,%s,%s,,";
inline constexpr const char* kNmeaDate = "%02d%02d%02d";
inline constexpr const char* kNmeaKnots = "%.2f";
inline constexpr const char* kNmeaWaypointCourse = "%d.00";
inline constexpr const char* kNmeaAltitudeMetres = "%.1f";
// %0d has no width, so the second number prints unpadded: 7 and 3 give 7.3.
inline constexpr const char* kNmeaHdopFromFifths = "%d.%0d";
// The checksum is printed as two upper-case hex digits after the asterisk, such as *0A, and ends
// the sentence with CR LF.
inline constexpr const char* kNmeaChecksum = "*%02X\r\n";
// %07.4f pads the minutes to seven characters with four decimals, so 5.5 prints as 05.5000.
inline constexpr const char* kNmeaMinutes = "%07.4f";
inline constexpr char kFixValid = 'A';

// Output names.
inline constexpr std::string_view kWaypointExtension = ".wpt";
inline constexpr std::string_view kTrackExtension = ".plt";
inline constexpr std::string_view kNmeaExtension = ".NMEA";
inline constexpr std::string_view kGpxExtension = ".gpx";
inline constexpr std::string_view kKmlExtension = ".kml";
// Parts are numbered with four digits, so part 3 gets _0003.sbp.
inline constexpr const char* kSplitPartSuffix = "_%04d.sbp";

// Headers recognised in upload files (their first 17 characters are compared).
inline constexpr std::string_view kOziWaypointFileStart = "OziExplorer Waypo";
inline constexpr std::string_view kOziRouteFileStart = "OziExplorer Route";
inline constexpr std::string_view kOziTrackFileStart = "OziExplorer Track";
inline constexpr std::string_view kCsvWaypointFileStart = "Longitude,Latitude,Name";

// ---- gpsbabel ---------------------------------------------------------------------------------

inline constexpr const char* kGpsbabelProgram = "gpsbabel";
inline constexpr const char* kGpsbabelWaypoints = "-w";
inline constexpr const char* kGpsbabelRoutes = "-r";
inline constexpr const char* kGpsbabelTracks = "-t";
inline constexpr const char* kGpsbabelOzi = "ozi";
inline constexpr const char* kGpsbabelGpx = "gpx";
inline constexpr const char* kGpsbabelNmea = "nmea";
// Each kml format string draws lines without points; only the line width and the colour (KML's
// aabbggrr hex) differ between waypoints or routes and the two kinds of track.
inline constexpr const char* kKmlWaypointsOrRoutes =
    "kml,lines=1,points=0,line_width=6,line_color=A000AAAA,floating=0";
inline constexpr const char* kKmlDeviceTrack = "kml,lines=1,points=0,line_width=4,line_color=A00000AA,floating=0";
inline constexpr const char* kKmlSbpTrack = "kml,lines=1,points=0,line_width=5,line_color=A00000A0,floating=0";
// The gpsbabel track filter splits a track wherever two points are more than two hours apart.
inline constexpr const char* kSplitAtTwoHours = "track,split=2h";

// ---- settings ---------------------------------------------------------------------------------

inline constexpr const char* kReadCodeVariable = "ORVOSYNC_READ_ACCESS_CODE";
inline constexpr const char* kWriteCodeVariable = "ORVOSYNC_WRITE_ACCESS_CODE";
inline constexpr const char* kSettingsFolder = "velarun";
inline constexpr const char* kSettingsFile = "orvosync.conf";
inline constexpr std::string_view kReadCodeKey = "read-access-code";
inline constexpr std::string_view kWriteCodeKey = "write-access-code";
inline constexpr const char* kTimeScaleVariable = "ORVOSYNC_TIME_SCALE";

}  // namespace orvosync::text
