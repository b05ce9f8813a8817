/*
 * Reads and writes the texts of the duration and distance fields. A shared helper takes the
 * leading whole number and checks for a unit letter after it; the readers check the range and give
 * back the window, its display text or a range message. durationFieldText and distanceFieldText
 * write a window back as text.
 */
#include "velarun/ui/models/ResultFields.h"

#include <cmath>
#include <cstdlib>

#include "velarun/model/Format.h"
#include "velarun/ui/app/UiTexts.h"

namespace velarun::ui {

namespace {

constexpr int kMaxDurationValue = 24 * 60;
constexpr int kMaxDistanceMetres = 100000;

// The number at the start of the text and whether the given unit letter follows it.
std::optional<long> leadingNumber(const std::string& text, char unit, bool& hasUnit) {
    const char* begin = text.c_str();
    while (*begin == ' ') ++begin;
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    // No digits means no number; a sign alone also fails. Text after the unit letter is ignored.
    if (end == begin) return std::nullopt;
    while (*end == ' ') ++end;
    hasUnit = *end == unit;
    return value;
}

}  // namespace

WindowEntry readDurationField(const std::string& text) {
    bool seconds = false;
    const std::optional<long> value = leadingNumber(text, 's', seconds);
    // Overflowing or negative input fails the range check. The limit applies to the typed number
    // whatever its unit: "90 s" gives 90 seconds and "5" gives 300 seconds as "5min".
    if (!value || *value < 1 || *value > kMaxDurationValue) return {std::nullopt, {}, texts::kDurationRange};
    const int number = static_cast<int>(*value);
    if (seconds) return {static_cast<double>(number), format("%dsec", number), {}};
    return {number * 60.0, format("%dmin", number), {}};
}

WindowEntry readDistanceField(const std::string& text) {
    bool metres = false;
    const std::optional<long> value = leadingNumber(text, 'm', metres);
    if (!value || *value < 1 || *value > kMaxDistanceMetres) return {std::nullopt, {}, texts::kDistanceRange};
    // The metre letter is read but makes no difference.
    return {static_cast<double>(*value), distanceFieldText(static_cast<double>(*value)), {}};
}

std::string durationFieldText(double seconds) {
    const int whole = static_cast<int>(std::lround(seconds));
    // Example: 90 gives "90sec", 120 gives "2min" and 30 gives "30sec".
    if (whole < 60 || whole % 60 != 0) return format("%dsec", whole);
    return format("%dmin", whole / 60);
}

std::string distanceFieldText(double metres) { return format("%dm", static_cast<int>(std::lround(metres))); }

}  // namespace velarun::ui
