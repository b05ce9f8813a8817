#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velarun {

// One decoded track point of a FIT file, laid out as the fixed 22-byte record the FIT
// reader walks (the struct itself is padded to 24 bytes; the offsets are the same).
struct FitRecord {
    std::uint32_t time = 0;       // seconds since 1989-12-31 00:00:00 UTC
    std::int32_t latitude = 0;    // semicircles: degrees = value * 180 / 2^31
    std::int32_t longitude = 0;   // semicircles
    float speed = 0.0f;           // m/s
    std::uint16_t altitude = 0;   // metres = value * 0.2 - 500; 0 = none
    std::int16_t heading = 0;     // tenths of a degree; 0 = none
    std::uint8_t satellites = 0;  // 0 = none
    std::uint8_t hdop = 0;        // HDOP * 5; 0 = none
};

static_assert(offsetof(FitRecord, latitude) == 4 && offsetof(FitRecord, longitude) == 8 &&
              offsetof(FitRecord, speed) == 12 && offsetof(FitRecord, altitude) == 16 &&
              offsetof(FitRecord, heading) == 18 && offsetof(FitRecord, satellites) == 20 &&
              offsetof(FitRecord, hdop) == 21);

struct FitDecodeResult {
    std::vector<FitRecord> records;  // in file order; kept up to any damage
    bool complete = false;           // read to the end with matching checksums
    std::string problem;             // why not complete (empty when complete)
};

// Decodes the record messages that carry a position. Never throws; any byte sequence is
// safe to pass.
FitDecodeResult decodeFit(std::span<const std::uint8_t> bytes);

// Reads the file at path and decodes it.
FitDecodeResult decodeFitFile(const std::filesystem::path& path);

// The altitude code of a FitRecord for a height in metres, rounded to the nearest
// representable value (never 0, which means "none").
std::uint16_t fitAltitudeCode(double metres);

}  // namespace velarun
