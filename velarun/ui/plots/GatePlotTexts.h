#pragma once

// Texts the gates show in the track plot and the status bar (the degree sign is the Latin-1 byte).
namespace velarun::gate_plot_texts {

inline constexpr const char* kGateLatitude = "%02d\xB0%02d\"%05.2f'%c";
inline constexpr const char* kGateLongitude = "%03d\xB0%02d\"%05.2f'%c";

inline constexpr const char* kMoveNumberedGate = "move gate %d (shift/click & drag)";
inline constexpr const char* kMoveGate = "move gate (shift/click & drag)";
inline constexpr const char* kMoveStartFinish = "move %s gate (shift/click & drag)";
inline constexpr const char* kStart = "start";
inline constexpr const char* kFinish = "finish";

inline constexpr const char* kGateDistance = "gate %d: %6.2fm";
inline constexpr const char* kFinishStart = "Finish-Start: %6.2fm";
inline constexpr const char* kStartFinish = "Start-Finish: %6.2fm";
inline constexpr const char* kGateWidth = "Gatewidth: %6.2fm";

}  // namespace velarun::gate_plot_texts
