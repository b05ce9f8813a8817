/*
 * Turns one record message into a FitRecord, or nothing when the message lacks a time, a latitude
 * or a longitude in range. Speed and altitude prefer the enhanced fields to the plain ones.
 * Satellites, HDOP and heading come from developer fields through FitDeveloperFields. Each value
 * is scaled into the FitRecord encoding, where 0 stands for no value.
 */
#include "velarun/readers/fit/FitRecordMapping.h"

#include <algorithm>
#include <cmath>

#include "velarun/readers/fit/FitProfile.h"

namespace velarun {

namespace {

namespace rec = fit_profile::record;

constexpr double kQuarterTurn = 1073741824.0;  // 90 degrees in semicircles
constexpr double kHalfTurn = 2 * kQuarterTurn;

std::optional<std::int32_t> semicircles(const FitMessage& message, std::uint8_t field, double lowest, double highest) {
    const auto value = message.number(field);
    // Latitude must lie within ±90° and longitude from −180° to just under 180°; a missing field
    // or anything out of range drops the record.
    if (!value || *value < lowest || *value > highest) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<double> preferred(const FitMessage& message, std::uint8_t enhanced, std::uint8_t plain) {
    if (const auto value = message.number(enhanced)) return value;
    return message.number(plain);
}

float speedOf(const FitMessage& message) {
    const auto raw = preferred(message, rec::kEnhancedSpeed, rec::kSpeed);
    // Example: a raw 2500 gives 2.5 m/s; a zero, negative or absent speed is stored as 0.
    return raw && *raw > 0 ? static_cast<float>(*raw / rec::kSpeedScale) : 0.0f;
}

std::uint16_t altitudeOf(const FitMessage& message) {
    const auto raw = preferred(message, rec::kEnhancedAltitude, rec::kAltitude);
    return raw ? fitAltitudeCode(*raw / rec::kAltitudeScale - rec::kAltitudeOffset) : 0;
}

// Counts and codes that must not read as "none" (0) once a value is known.
std::uint8_t knownByte(double value) { return static_cast<std::uint8_t>(std::clamp(std::round(value), 1.0, 255.0)); }

std::uint8_t satellitesCode(const std::optional<double>& satellites) {
    // A value below 0.5 would round to 0 and is treated as unknown; for example, 7.4 becomes 7.
    return satellites && *satellites >= 0.5 ? knownByte(*satellites) : 0;
}

// Example: an HDOP of 1.3 gives 6.5, which rounds to code 7; the clamp keeps codes within 1 to
// 255.
std::uint8_t hdopCode(const std::optional<double>& hdop) { return hdop && *hdop > 0 ? knownByte(*hdop * 5) : 0; }

std::int16_t headingCode(const std::optional<double>& degrees) {
    if (!degrees) return 0;
    double normalised = std::fmod(*degrees, 360.0);
    // std::fmod keeps the sign, so −90 becomes 270 and is stored as 2700.
    if (normalised < 0) normalised += 360.0;
    return static_cast<std::int16_t>(std::lround(normalised * 10));
}

}  // namespace

std::uint16_t fitAltitudeCode(double metres) {
    // Example: 100 m gives (100 + 500) × 5 = 3000. Heights of −500 m or lower clamp to 1, and very
    // high ones clamp to 65535.
    const double code = std::round((metres + rec::kAltitudeOffset) * rec::kAltitudeScale);
    return static_cast<std::uint16_t>(std::clamp(code, 1.0, 65535.0));
}

std::optional<FitRecord> fitRecordFromMessage(const FitMessage& message, const FitDeveloperFields& developerFields) {
    const auto latitude = semicircles(message, rec::kPositionLat, -kQuarterTurn, kQuarterTurn);
    const auto longitude = semicircles(message, rec::kPositionLong, -kHalfTurn, kHalfTurn - 1);
    if (!message.timestamp || !latitude || !longitude) return std::nullopt;

    FitRecord record;
    record.time = *message.timestamp;
    record.latitude = *latitude;
    record.longitude = *longitude;
    record.speed = speedOf(message);
    record.altitude = altitudeOf(message);
    const auto extra = developerFields.read(message);
    record.satellites = satellitesCode(extra.satellites);
    record.hdop = hdopCode(extra.hdop);
    record.heading = headingCode(extra.headingDegrees);
    return record;
}

}  // namespace velarun
