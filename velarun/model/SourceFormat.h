#pragma once

#include <string_view>

namespace velarun {

// Code of an input format; the numbers are stored and compared by other modules.
enum class SourceFormat : int {
    Gpx = 0,
    Rnx = 1,
    Pos = 2,
    Nmea = 3,
    Sbn = 4,
    Bin = 5,
    Sbp = 6,
    Ubx = 7,
    Ubz = 8,
    Oao = 9,
    Tk1 = 10,
    Tk2 = 11,
    Fit = 12,
    Sml = 13,
    Xml = 14,
    Gpy = 15,
};

inline constexpr int formatCode(SourceFormat f) { return static_cast<int>(f); }

// The text after the last "." of a path ("" when there is none).
std::string_view extensionOf(std::string_view path);

}  // namespace velarun
