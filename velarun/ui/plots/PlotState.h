#pragma once

#include <cstdint>

namespace velarun {

// Display switches of the view that only change how the plots draw. "Tracks" and "Sats" live in
// the session (Session::view) because loading sets them.
struct DisplaySwitches {
    bool showPoints = false;     // "Pnts"
    bool showDoppler = false;    // "Dop." (speed plot only)
    bool vicinityOnly = false;   // "Vic."
    bool overlayRuns = false;    // "Ovl."
    bool showAccuracy = false;   // "Acc" (speed plot only)
    bool showHdop = false;       // "HDoP"
    bool showSpeed = true;       // speed, else altitude ("Speed <-> Altitude")
};

inline constexpr double kMinPlotZoom = 0.001;
inline constexpr double kMaxPlotZoom = 10000.0;

// Where the map lies in the track plot.
struct TrackPlotState {
    double trackZoom = 1.0;
    double trackShiftX = 0.0;  // metres to the right
    double trackShiftY = 0.0;  // metres downwards
    double imageZoom = 1.0;    // zoom of the unregistered picture and of the map
    int imageOffsetX = 0;      // pixel place of an unregistered picture
    int imageOffsetY = 0;
    int pointRadius = 2;
};

// The time axis the person chose in the speed plot.
struct SpeedPlotState {
    std::int64_t windowStartMs = 0;  // both 0: none
    std::int64_t windowEndMs = 0;
    int limitPending = 0;  // 1 after the first Shift-click of a time-limit pair
    double verticalZoom = 1.0;

    bool hasWindow() const { return windowStartMs != 0 || windowEndMs != 0; }
    void clearWindow() { windowStartMs = windowEndMs = 0; }
};

// Everything of a document that its plots keep beside the session.
struct PlotSettings {
    DisplaySwitches display;
    TrackPlotState track;
    SpeedPlotState speed;
};

}  // namespace velarun
