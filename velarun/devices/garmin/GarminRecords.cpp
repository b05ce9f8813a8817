/*
 * Decodes the data of track point, track header and waypoint packets into the record types,
 * reading each field at a fixed offset that depends on the data type. Short packets decode as zero
 * fields or empty texts, because every read goes through the bounded readers or textAt.
 */
#include "velarun/devices/garmin/GarminRecords.h"

#include "velarun/devices/garmin/GarminTexts.h"
#include "velarun/model/Format.h"

namespace velarun::garmin {

namespace texts = garmin_texts;

namespace {

// Offsets of the fields that differ between the data types.
constexpr std::size_t kNewTrackD301 = 20;
constexpr std::size_t kNewTrackD302 = 24;
constexpr std::size_t kHeaderNameOffset = 2;
constexpr std::size_t kShortestNamedHeader = 6;

std::size_t waypointNameOffset(int dataType) {
    switch (dataType) {
    case 108: return 48;
    case 109: return 52;
    // D110 and any other type fall here.
    default: return 62;
    }
}

// A zero-terminated text from `offset`, ending at the packet's end when the zero is missing.
std::string textAt(const Bytes& data, std::size_t offset) {
    std::string text;
    for (std::size_t at = offset; at < data.size() && data[at] != 0; ++at) text.push_back(static_cast<char>(data[at]));
    return text;
}

}  // namespace

TrackPointRecord decodeTrackPoint(const Bytes& data, int dataType) {
    TrackPointRecord record;
    record.latitude = readI32(data, 0);
    record.longitude = readI32(data, 4);
    record.seconds = readI32(data, 8);
    record.altitude = readF32(data, 12);
    // D304 has no new-track byte, so its points keep newTrack false.
    if (dataType == 301) record.newTrack = readU8(data, kNewTrackD301) != 0;
    if (dataType == 302) record.newTrack = readU8(data, kNewTrackD302) != 0;
    return record;
}

std::string trackHeaderText(const Bytes& data, bool indexedHeaders) {
    if (indexedHeaders) return format(texts::kHeaderIndex, readU16(data, 0));
    // Headers under six bytes count as unnamed; longer ones read a zero-terminated name from byte
    // 2.
    if (data.size() < kShortestNamedHeader) return texts::kHeaderNoName;
    return textAt(data, kHeaderNameOffset);
}

WaypointRecord decodeWaypoint(const Bytes& data, int dataType) {
    WaypointRecord record;
    // Semicircles become degrees: 1073741824 gives 90.0.
    record.latitude = semicirclesToDegrees(readI32(data, 24));
    record.longitude = semicirclesToDegrees(readI32(data, 28));
    record.altitude = readF32(data, 32);
    // The name is right-aligned to six characters, so "AB" becomes four blanks followed by "AB".
    record.name = format(texts::kWaypointName, textAt(data, waypointNameOffset(dataType)).c_str());
    return record;
}

}  // namespace velarun::garmin
