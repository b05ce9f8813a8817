/*
 * The messages, status-bar timing formats, report lines, dialog filters and ranking formats the
 * analysis prints, as constexpr C strings in one namespace. Most are printf formats, so the
 * number, order and types of their conversions must match what the calling code passes. An int
 * where a double is passed, or one conversion too many, gives wrong output or undefined behaviour.
 * Row and heading formats with fixed field widths depend on each other to keep the columns
 * aligned.
 */
#pragma once

// Texts the analysis shows or writes, kept together so each exists once.
namespace velarun::analysis_texts {

// Messages.
inline constexpr const char* kAveragingNeedsTwoSegments =
    "Averaging results from two units is only possible\nfrom two corresponding tracksegments!\n"
    "Deselect unused segments in the 'GPS-Files'-tree!";
// Shown when collecting candidates fails: this one for CollectOutcome::OutOfMemoryFirst, the next
// for any other failure.
inline constexpr const char* kOutOfMemoryFirst = "DetermineMaxSpeed: out of memory (calloc)!";
inline constexpr const char* kOutOfMemoryGrowing = "DetermineMaxSpeed: out of memory (realloc 1)!";
// Shown when SortBestSpeeds, SortBestSpeedsA or FindBreaks report a failure; the analysis goes on
// afterwards.
inline constexpr const char* kSortBestSpeedsError = "parameter error in SortBestSpeeds!";
inline constexpr const char* kSortBestSpeedsAError = "parameter error in SortBestSpeedsA!";
inline constexpr const char* kFindBreaksError = "parameter error in FindBreaks!";

// Status bar timing of the speed pass.
inline constexpr const char* kTimingStep = "%s: ";
inline constexpr const char* kSpeedPassName = "ComputePosXYZSpeed - compute all speeds";
// The wall time forms go from microseconds to hours; the minute and hour forms take int fields
// before a double of seconds, so the caller must split the time itself.
inline constexpr const char* kWallMicroseconds = "%.3f usec";
inline constexpr const char* kWallMilliseconds = "%.3f msec";
inline constexpr const char* kWallSeconds = "%.3f sec";
inline constexpr const char* kWallMinutes = "%d min %.1f sec";
inline constexpr const char* kWallHours = "%d hrs %d min %.1f sec";
inline constexpr const char* kCpuSeconds = " (%.3f sec CPU)\n";
inline constexpr const char* kCpuMinutes = " (%d min %.1f sec CPU)\n";
inline constexpr const char* kCpuHours = " (%d hrs %d min %.1f sec CPU)\n";

// Results report.
inline constexpr const char* kProduct = "Velarun V6.197";
// The program's home page: namespace and link of the GPX files, part of the creator of the XML
// dump and of the gate files.
inline constexpr const char* kHomePage = "https://velarun.org";
// One string, then seven more on the same line, then a newline: eight string arguments in all.
inline constexpr const char* kReportFirstBlock = "%s\n%s%s%s%s%s%s%s\n";
inline constexpr const char* kFileName = "filename: %s\n";
inline constexpr const char* kNoFileName = "no filename";
inline constexpr const char* kAltitudeNotConsidered = "altitude(s) not considered\n";
inline constexpr const char* kProjectedSpeeds = "projected (straight) speeds\n";
inline constexpr const char* kDopplerSpeeds = "accumulated Doppler speeds\n";
// Listed in the order of the integration mode numbers 0 to 3, where 3 is the spline that
// IntegrationModeFor withholds from the 2 s category.
inline constexpr const char* kIntegrationNames[] = {"rectangular integration, ", "trapezoidal integration (2/10s), ",
                                                    "quadratic integration (2/10s), ",
                                                    "cubic spline integration (10s), "};
inline constexpr const char* kLinearInterpolation = "linear interpolation, ";
inline constexpr const char* kOneRunPerLeg = "one run per leg";
// The limits are printed in two parts, hours and minutes with two digits each, e.g. 09:05 - 11:30.
inline constexpr const char* kTimeLimitsStart = "time limits: %02d:%02d - ";
inline constexpr const char* kTimeLimitsStop = "%02d:%02d\n";
inline constexpr const char* kTotals = "total time: %dmin, total length: %.3fkm\n";
inline constexpr const char* kMaximumHeading = "\nmax:\n";
// %g drops trailing zeros, so a window of 100 with kMetres gives 100m and one of 10 with kSeconds
// gives 10s.
inline constexpr const char* kWindowHeading = "\n%g%s:\n";
inline constexpr const char* kAlphaHeading = "\nalpha %g/%gm:\n";
inline constexpr const char* kMetres = "m";
inline constexpr const char* kSeconds = "s";
inline constexpr const char* kMinutes = "min";
inline constexpr const char* kHour = "hour";
inline constexpr const char* kHours = "hours";
inline constexpr const char* kColumns = "  time        %s   %s\n";
inline constexpr const char* kUnitKmh = "[km/h]";
inline constexpr const char* kUnitMph = "[mph]";
inline constexpr const char* kUnitKnots = "[knots]";
// Row forms: the time as three ints, then one field with one decimal, then speeds. The error forms
// add a +/- value after each speed, and the two-device forms give three speeds.
inline constexpr const char* kRowTwoDevicesWithErrors =
    "%02d:%02d:%02d  %6.1f  %6.3f+/-%5.3f %6.3f+/-%5.3f  %6.3f+/-%5.3f\n";
inline constexpr const char* kRowWithError = "%02d:%02d:%02d  %6.1f  %6.3f+/-%5.3f\n";
inline constexpr const char* kRowTwoDevices = "%02d:%02d:%02d  %6.1f  %6.3f  %6.3f  %6.3f\n";
inline constexpr const char* kRow = "%02d:%02d:%02d  %6.1f  %6.3f\n";
// Six doubles: km/h and knots for each of the three averages.
inline constexpr const char* kAverages =
    "average[2]:  %6.3fkm/h  %6.3fknots\naverage[3]:  %6.3fkm/h  %6.3fknots\naverage[5]:  %6.3fkm/h  %6.3fknots\n";

// "Save Results" dialog.
inline constexpr const char* kResultFileFilter = "GPS Result-filenames (*.txt)";
inline constexpr const char* kResultFilePattern = "*.txt";
inline constexpr const char* kAllFilesFilter = "All Files (*.*)";
inline constexpr const char* kAllFilesPattern = "*.*";
inline constexpr const char* kResultFileName = "ranking.txt";

// Cross-file ranking.
inline constexpr const char* kRankingLimitsStart = "time limits: %02d:%02d - ";
// Unlike kTimeLimitsStop, it takes a leading string before the hours.
inline constexpr const char* kRankingLimitsStop = "%s%02d:%02d\n";
// Each title takes a prefix string first; the counted forms then take an int, and the distance
// forms a double shown without decimals.
inline constexpr const char* kTitleFastestSpeed = "\n%s*** ranking (fastest speed)";
inline constexpr const char* kTitleFastestSpeeds = "\n%s*** ranking (%d fastest speeds)";
inline constexpr const char* kTitleFastest10s = "\n%s*** ranking (fastest 10sec run)";
inline constexpr const char* kTitleFastest10sRuns = "\n%s*** ranking (%d fastest 10sec runs)";
inline constexpr const char* kTitleWindow = "\n%s*** ranking (%.0fm)";
inline constexpr const char* kTitleGates = "\n%s*** ranking (gates %.0fm)";
inline constexpr const char* kTitleBuoyGates = "\n%s*** ranking (buoy-gates %.0fm)";
inline constexpr const char* kTitleGateCount = "\n%s*** ranking (%d gates)";
inline constexpr const char* kRankHead = " ***\nrank filename                                    ";
inline constexpr const char* kTimeHeadOne = "    [s]\n";
inline constexpr const char* kTimeHeadTwo = "1 [s]    2 [s]      M [s]\n";
inline constexpr const char* kTimeHeadEach = "[s]     ";
inline constexpr const char* kTimeHeadAverage = "[s(Avg)]\n";
inline constexpr const char* kSpeedHeadOne = "    [km/h]   [knots]\n";
inline constexpr const char* kSpeedHeadTwo = "[km/h] 1 [knots]  [km/h] 2 [knots]    [km/h] M [knots]\n";
inline constexpr const char* kSpeedHeadEach = "[knots]  ";
inline constexpr const char* kSpeedHeadAverage = "[knots(Avg)]\n";
// Rank in three columns, then the file name; kRankNameWidth is the only number here, not text.
inline constexpr const char* kRankStart = "%3d  %s ";
inline constexpr int kRankNameWidth = 43;
inline constexpr const char* kTimeRowOne = "    %6.3f\n";
inline constexpr const char* kTimeRowTwo = "%6.3f   %6.3f     %6.3f\n";
inline constexpr const char* kRowEach = "%6.3f   ";
inline constexpr const char* kRowAverage = "  %6.3f\n";
inline constexpr const char* kSpeedRowOne = "    %6.3f   %6.3f\n";
inline constexpr const char* kSpeedRowTwo = "%6.3f   %6.3f   %6.3f   %6.3f     %6.3f   %6.3f\n";

}  // namespace velarun::analysis_texts
