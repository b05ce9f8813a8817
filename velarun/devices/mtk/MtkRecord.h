#pragma once
// One record of MTK logger memory, decoded by its format word.

#include <array>
#include <cstddef>
#include <cstdint>

#include "velarun/devices/mtk/MtkLogFormat.h"

namespace velarun::mtk {

struct Satellite {
    std::uint8_t id = 0;
    bool used = false;
    std::uint16_t elevation = 0;
    std::uint16_t azimuth = 0;
    std::uint16_t snr = 0;
};

struct Record {
    std::uint32_t format = 0;
    std::uint32_t utcSeconds = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    float height = 0.0f;
    float speed = 0.0f;  // km/h
    float heading = 0.0f;
    std::uint16_t pdop = 0;  // hundredths
    std::uint16_t hdop = 0;
    std::uint16_t vdop = 0;
    std::uint8_t satsInView = 0;
    std::uint8_t satsUsed = 0;
    int satelliteCount = 0;
    std::array<Satellite, kMaxSatellites> satellites{};
    std::uint16_t milliseconds = 0;
};

// Decodes the fields of a record at `at`; returns the bytes they take (the trailing "*" and
// checksum byte not included). Fields that would reach past the data read as zero.
std::size_t decodeRecord(ByteSpan data, std::size_t at, std::uint32_t format, Record& record);

}  // namespace velarun::mtk
