/*
 * Holds the fixed menu texts and numbers for the gate commands and the waypoint gate dialog. The
 * arrays pair each menu entry with the value it selects; the sign and zero of that value choose
 * the mode.
 */
#pragma once

// Texts of the gate commands and of the waypoint gate dialog, in one place.
namespace velarun::ui::gate_texts {

inline constexpr const char* kTrackLengthMenu = "Tracklength";
inline constexpr const char* kGateWidthMenu = "Gatewidth";

// One menu entry: the text shown and the number it selects in the track length or gate width menu.
struct MenuValue {
    const char* text;
    double value;
};
// Negative lengths: start-line mode; width 0: buoys; negative widths: opening angles.
inline constexpr MenuValue kTrackLengths[] = {{"100m", 100},  {"200m", 200},
                                              {"250m", 250},  {"500m", 500},
                                              {"1852m", 1852}, {"250m (start-line)", -250},
                                              {"500m (start-line)", -500}};
// Widths run from buoys (0) through metres to opening angles. An angle's value is its degree count
// negated, e.g. "40degrees" is -40.
inline constexpr MenuValue kGateWidths[] = {{"Buoys", 0},       {"20m", 20},         {"30m", 30},
                                            {"50m", 50},        {"100m", 100},       {"250m", 250},
                                            {"500m", 500},      {"1000m", 1000},     {"20degrees", -20},
                                            {"40degrees", -40}, {"60degrees", -60}};

inline constexpr const char* kSetEntryGate = "Set Entry Gate";
inline constexpr const char* kSetMultipleGates = "Set Multiple Gates";
inline constexpr const char* kDeleteGates = "&Delete Gates";
inline constexpr const char* kLoadGates = "&Load Gates...";
inline constexpr const char* kSaveGates = "Save &Gates...";
inline constexpr const char* kShowBuoyPositions = "Show Buoy Positions";

// "Waypoints - Select Gates".
inline constexpr const char* kWaypointGatesCaption = "Waypoints - Select Gates";
// A printf-style format: an integer three wide, a string, two numbers with five decimals and one
// with one decimal.
inline constexpr const char* kWaypointLine = "%3d %s %.5f %.5f %.1f";
inline constexpr const char* kStartMark = " ***Start***";
inline constexpr const char* kFinishMark = " ***Finish***";
inline constexpr const char* kStartButton = "Gate 1 (Start)";
inline constexpr const char* kFinishButton = "Gate 2 (Finish)";
inline constexpr const char* kSaveWaypointsButton = "Save Waypoints";

}  // namespace velarun::ui::gate_texts
