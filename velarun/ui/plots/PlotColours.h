#pragma once

#include <cstdint>

#include <QColor>

namespace velarun {

// Colours are kept as 0x00BBGGRR values, as the settings store them.
using BgrColour = std::uint32_t;

inline constexpr int kLineStyleCount = 12;
inline constexpr int kRampTop = 255;

// Colour of ramp index a (0 to 255) of a line style: the track coloured by speed or altitude.
BgrColour rampColour(int lineStyle, int a);

// Ramp index of a value against the top of its scale; 0 when either is not positive.
int rampIndex(double value, double maximum);

// Curves of several files, runs of the overlay and satellites take these colours in turn.
BgrColour paletteColour(int index);

// Lines of odd styles are drawn 2 pixels wide.
inline int lineStyleWidth(int lineStyle) { return (lineStyle % 2) ? 2 : 1; }

// The K and L keys step through these.
BgrColour nextBackgroundColour(BgrColour current);
BgrColour nextLineColour(BgrColour current);

inline QColor toQColor(BgrColour c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

inline BgrColour bgr(int red, int green, int blue) {
    return static_cast<BgrColour>(red) | (static_cast<BgrColour>(green) << 8) | (static_cast<BgrColour>(blue) << 16);
}

}  // namespace velarun
