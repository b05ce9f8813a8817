#pragma once

#include <optional>
#include <string>

namespace velarun::ui {

// What the person typed into the duration or distance field, read: the window (seconds or
// metres), the text to show for it, or the message when it is out of range.
struct WindowEntry {
    std::optional<double> window;
    std::string text;
    std::string message;
};

// Minutes, or seconds with a trailing "s"; 1 to 1440 of either.
WindowEntry readDurationField(const std::string& text);
// Metres, with or without a trailing "m"; 1 to 100000.
WindowEntry readDistanceField(const std::string& text);

// "%dsec" for a window that is not a whole number of minutes (or below one), else "%dmin".
std::string durationFieldText(double seconds);
std::string distanceFieldText(double metres);

}  // namespace velarun::ui
