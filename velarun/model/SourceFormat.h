#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

// Format of an extension (without the dot), compared whole and without case; nullopt when
// unknown. This is the check made on the first file of a load.
std::optional<SourceFormat> formatForExtension(std::string_view extension);

// Format of an extension as the reading loop maps it: only the first three characters after
// the dot count (four for "nmea"), so "gpx2" still reads as GPX.
std::optional<SourceFormat> formatForExtensionPrefix(std::string_view extension);

// The extensions (without the dot, lower case) that select a format, in the order they are
// offered.
std::vector<std::string_view> extensionsOf(SourceFormat format);

// Formats read in binary mode; every other one is read as text lines.
bool isBinaryFormat(SourceFormat f);

}  // namespace velarun
