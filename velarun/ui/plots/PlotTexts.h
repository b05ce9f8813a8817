/*
 * Collects the user-visible strings of the plot windows and menus as constants, together with the
 * printf-style patterns that the plots fill through helpers such as format() and
 * QString::asprintf. Each pattern's conversions fix the order and type of the arguments its
 * callers must pass, so changing a pattern means changing every call that fills it. kGridSizes
 * pairs each grid-size menu label with its spacing in metres.
 */
#pragma once

// Texts of the plots and their windows, in one place.
namespace velarun::plot_texts {

inline constexpr const char* kEmptyTrackPlot = "trackpoint plot";
inline constexpr const char* kEmptySpeedPlot = "speed over time";
inline constexpr const char* kTrackPlotWindow = "Trackpoint Plot";
inline constexpr const char* kSpeedPlotWindow = "Speed over Time";

// Track plot overlay and status bar.
inline constexpr const char* kHighlightSpeed = "%.3f";
inline constexpr const char* kSatellitePrn = "%02d";
inline constexpr const char* kSatellitePrnHex = "%02x";
inline constexpr const char* kNoFix = "no";
inline constexpr const char* kFix2D = "2D";
inline constexpr const char* kFix3D = "3D";
// Two coordinates, each filled by two integers, a two-decimal number five characters wide and one
// character, so a caller passes eight values in that order.
inline constexpr const char* kCursorPosition = "%02d\xB0%02d\"%05.2f'%c %03d\xB0%02d\"%05.2f'%c";
inline constexpr const char* kShiftStatus = "%6.5f %6.5f";
inline constexpr const char* kMetricPosition = "%6.2f - %6.2f";
inline constexpr const char* kPointNumber = "%2d";

// Speed plot.
inline constexpr const char* kClockLabel = "%02d:%02d";
inline constexpr const char* kRunLegend = "%02d:%02d:%02d %.3f";
// Two two-digit fields and a four-digit one, then hours, minutes and seconds; kCursorSpeed repeats
// these six and adds the speed in km/h and in knots, while the Doppler, HDoP and Sats pieces begin
// with a space so they can follow directly.
inline constexpr const char* kCursorTime = "%02d.%02d.%4d %02d:%02d:%02d";
inline constexpr const char* kCursorSpeed = "%02d.%02d.%4d %02d:%02d:%02d %6.3fkm/h %6.3fknots";
inline constexpr const char* kCursorDoppler = " %5.2fDoppler";
inline constexpr const char* kCursorHdop = " %4.1fHDoP";
inline constexpr const char* kCursorSats = " %2dSats";

// Polar and satellite windows.
inline constexpr const char* kPolarCaption = "Speed Polar Diagram";
inline constexpr const char* kWindLabel = "Wind[\xC2\xB0]:";
inline constexpr const char* kUpDownLabel = "up/down[\xC2\xB0/kn]:";
inline constexpr const char* kNorthUp = "N up";
inline constexpr const char* kWindText = "%d";
// Filled with the angle to the wind in whole degrees, then the up/down and the speed, both already
// converted to knots by the polar window, which reads this text as UTF-8.
inline constexpr const char* kUpDownText = "%d\xC2\xB0 %.1f / %.1f";
inline constexpr const char* kPolarOutOfMemory = "out of memory (%d points)!";
inline constexpr const char* kSatelliteCaption = "Satellite Polar / Time Diagram";
inline constexpr const char* kSatellitePolar = "Polar Diagram";
inline constexpr const char* kSatelliteTime = "Time Diagram";

// Commands the plots add to the window's menus.
inline constexpr const char* kShowPolar = "Show Speed &Polardiagram...";
inline constexpr const char* kShowSatellites = "Show Satellite Diagrams...";
inline constexpr const char* kLoadImage = "Load Background-&Image...\tCtrl+I";
inline constexpr const char* kRecentImagesCaption = "Recently Used Images";
inline constexpr const char* kRecentImagesNew = "New";
inline constexpr const char* kSavePlot = "Save Plot as Image...";
inline constexpr const char* kCannotSavePlot = "cannot write '%s'!";
inline constexpr const char* kSpeedAltitude = "Speed <-> Altitude";
inline constexpr const char* kToggleLineStyle = "T&oggle Linestyle";
inline constexpr const char* kRegisterImage = "Register Background-Image";
inline constexpr const char* kGridSize = "Gridsize";
struct GridSizeItem {
    const char* text;
    double metres;
};
inline constexpr GridSizeItem kGridSizes[] = {{"1m", 1},       {"10m", 10},     {"100m", 100},     {"200m", 200},
                                             {"500m", 500},   {"1000m", 1000}, {"10km", 10000},   {"100km", 100000}};
inline constexpr const char* kPngType = "PNG image";
inline constexpr const char* kSvgType = "SVG drawing";

}  // namespace velarun::plot_texts
