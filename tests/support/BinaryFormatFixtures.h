/*
 * Builds byte strings in four device log layouts for the readers' tests and seeds. Every builder
 * writes little-endian fields through ByteBuilder at fixed offsets into a zero-filled buffer.
 * Records are built one at a time and strung together, so a test can build a file, then cut or
 * corrupt it. The ".gpy" frames all pass through one checksum step that can spoil a frame on
 * request.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ByteBuilder.h"

// Builders of small files in the device formats, for the reader tests and the fuzz seeds.
namespace velarun::testing {

// ".oao": a header after some junk (the reader has to find its start), then position and
// satellite records.
inline std::string oaoHeader() {
    // Only bytes 0 to 4 carry values; the zero written at offset 514 just grows the buffer to 515
    // bytes, all of them zero past offset 4.
    ByteBuilder bytes;
    bytes.put<std::uint8_t>(0, 0x01).put<std::uint8_t>(1, 0xD0).put<std::uint8_t>(2, 0x11);
    bytes.put<std::uint8_t>(3, 0xD0).put<std::uint8_t>(4, 0x0A).put<std::uint8_t>(3 + 511, 0);
    return bytes.bytes();
}

struct OaoPosition {
    std::int64_t timeMs = 0;
    std::int32_t latitude = 0;  // 1e-7 degrees
    std::int32_t longitude = 0;
    std::int32_t altitudeMm = 0;
    std::int32_t speedMmPerS = 0;
    std::int32_t heading = 0;  // 1e-5 degrees
    std::uint8_t fixType = 3;
    std::uint8_t satellites = 10;
    std::uint32_t speedAccuracyMmPerS = 0;
    std::uint32_t headingAccuracy = 0;
    std::uint16_t positionAccuracy = 0;  // x 100
};

// Makes a 52-byte record. The 16-bit type goes at 0 and leaves bytes 2 and 3 zero. The 64-bit time
// sits at 24 and 36 to 45 stay zero. A different type lets a test give a record of another kind
// the same shape.
inline std::string oaoPositionRecord(const OaoPosition& p, std::uint16_t type = 0x0AD5) {
    ByteBuilder record(52);
    record.put(0, type).put(4, p.latitude).put(8, p.longitude).put(12, p.altitudeMm).put(16, p.speedMmPerS);
    record.put(20, p.heading).put(24, p.timeMs).put(32, p.fixType).put(33, p.satellites);
    record.put(34, p.speedAccuracyMmPerS).put(46, p.headingAccuracy).put(50, p.positionAccuracy);
    return record.bytes();
}

struct OaoSatellite {
    std::uint8_t prn, flags, elevation;
    std::int16_t azimuth;
};

// Makes a 133-byte record with 5-byte entries from offset 13. Exactly 24 entries fill it (13 + 5 ×
// 24 = 133); a 25th would grow the record past that.
inline std::string oaoSatelliteRecord(std::int64_t timeMs, const std::vector<OaoSatellite>& entries) {
    ByteBuilder record(133);
    record.put<std::uint16_t>(0, 0x0AD7).put(4, timeMs);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t at = 13 + 5 * k;
        record.put(at, entries[k].prn).put(at + 1, entries[k].flags).put(at + 2, entries[k].elevation);
        record.put(at + 3, entries[k].azimuth);
    }
    return record.bytes();
}

// ".tk1" and ".tk2": the 16-byte records and the two headers.
struct TkRecordFields {
    int year, month, day, hour, minute, second;
    std::int32_t latitude = 535000000;  // 1e-7 degrees
    std::int32_t longitude = -30000000;
    std::int16_t altitude = 12;
};

inline std::string tkRecord(const TkRecordFields& r) {
    // The date and time are packed into one 32-bit field. Seconds take bits 0 to 5, minutes 6 to
    // 11, hours 12 to 16, day 17 to 21, month 22 to 25, and the year less 2000 starts at bit 26.
    // For example, second 5 and minute 3 give 5 | 3 << 6 = 197.
    const std::uint32_t packed = static_cast<std::uint32_t>(r.second) | static_cast<std::uint32_t>(r.minute) << 6 |
                                 static_cast<std::uint32_t>(r.hour) << 12 | static_cast<std::uint32_t>(r.day) << 17 |
                                 static_cast<std::uint32_t>(r.month) << 22 |
                                 static_cast<std::uint32_t>(r.year - 2000) << 26;
    return ByteBuilder(16).put(2, packed).put(6, r.latitude).put(10, r.longitude).put(14, r.altitude).bytes();
}

inline std::string tkRecords(const std::vector<TkRecordFields>& list) {
    std::string bytes;
    for (const TkRecordFields& r : list) bytes += tkRecord(r);
    return bytes;
}

struct Tk1Track {
    std::uint32_t firstRecord;
    std::uint32_t count;
};

// A ".tk1" log: header, the records, then the track table.
inline std::string tk1File(const std::vector<TkRecordFields>& list, const std::vector<Tk1Track>& tracks,
                           std::uint32_t trackCount = 0xFFFFFFFF) {
    // Records start right after the 1024-byte header. Two records put the track table at 1024 + 32
    // = 1056, and that offset is stored at 140. Each table entry takes 24 bytes and grows the
    // buffer as it is written.
    ByteBuilder bytes(1024);
    bytes.text(0, "TrackLogHeader").put<std::uint16_t>(30, 16).text(40, "LOGGER1").text(80, "YYMM1234567890");
    bytes.append(tkRecords(list));
    const auto tableAt = static_cast<std::uint32_t>(bytes.size());
    // 0xFFFFFFFF means "count the tracks". Any other value is stored as given, so the header can
    // announce more or fewer tracks than the table holds.
    bytes.put(140, tableAt).put(144, trackCount == 0xFFFFFFFF ? static_cast<std::uint32_t>(tracks.size()) : trackCount);
    for (std::size_t k = 0; k < tracks.size(); ++k)
        bytes.put(tableAt + 24 * k, static_cast<std::uint32_t>(k))
            .put(tableAt + 24 * k + 4, tracks[k].firstRecord)
            .put(tableAt + 24 * k + 8, tracks[k].count)
            .put(tableAt + 24 * k + 20, std::uint32_t{0});
    return bytes.bytes();
}

inline std::string tk2File(const std::string& user, const std::string& device, std::uint32_t points,
                           std::uint32_t seconds, std::uint32_t metres, const std::vector<TkRecordFields>& list) {
    ByteBuilder bytes(1024);
    // The point, second and metre totals are stored as passed and are never derived from `list`.
    bytes.text(30, user).text(70, device).put(460, points).put(464, seconds).put(468, metres);
    return bytes.append(tkRecords(list)).bytes();
}

// ".gpy": header, full and delta frames with their checksum, and frames of other kinds.
inline std::string gpyHeader(const std::string& user = "Nina", const std::string& serial = "M1994",
                             const std::string& firmware = "5.01") {
    ByteBuilder bytes(72);
    bytes.put<std::uint8_t>(0, 0xF0).put<std::uint16_t>(2, 72).text(6, "File copy");
    return bytes.text(22, user).text(38, serial).text(54, firmware).bytes();
}

// Appends the Fletcher checksum of the frame's bytes (spoilt on request).
inline std::string withGpyChecksum(ByteBuilder frame, bool spoil = false) {
    // The sums run over every byte already in the frame, type byte included. For bytes {1, 2}, sum
    // goes 1 then 3 and sumOfSums 1 then 4, so 3 and 4 are appended. Spoiling raises only the
    // first checksum byte.
    std::uint8_t sum = 0, sumOfSums = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + frame.data()[i]);
        sumOfSums = static_cast<std::uint8_t>(sumOfSums + sum);
    }
    const std::size_t at = frame.size();
    frame.put(at, static_cast<std::uint8_t>(spoil ? sum + 1 : sum)).put(at + 1, sumOfSums);
    return frame.bytes();
}

struct GpyFull {
    std::int64_t timeMs;
    std::int32_t speed = 10000;  // mm/s
    std::int32_t speedAccuracy = 150;
    std::int32_t latitude = 276110889;  // 1e-7 degrees
    std::int32_t longitude = -972969200;
    std::int32_t heading = 17465872;  // 1e-5 degrees
    std::uint8_t satellites = 8;
    std::uint16_t hdop = 95;  // x 100
};

inline std::string gpyFull(const GpyFull& f) {
    // The 34-byte frame becomes 36 bytes once its checksum is appended.
    ByteBuilder frame(34);
    frame.put<std::uint8_t>(0, 0xE0).put(2, f.hdop).put(4, f.timeMs).put(12, f.speed).put(16, f.speedAccuracy);
    frame.put(20, f.latitude).put(24, f.longitude).put(28, f.heading).put(32, f.satellites);
    return withGpyChecksum(frame);
}

struct GpyDelta {
    std::int16_t timeMs;
    std::int16_t speed = 0;
    std::int16_t speedAccuracy = 0;
    std::int16_t latitude = 0;
    std::int16_t longitude = 0;
    std::int16_t heading = 0;  // 1/100 degree
    std::uint8_t satellites = 8;
    std::uint16_t hdop = 95;
    bool spoilChecksum = false;
    std::uint8_t type = 0xD0;
};

inline std::string gpyDelta(const GpyDelta& d) {
    // An 18-byte frame becomes 20 bytes. The type is a byte field, so the same builder can make a
    // frame with any type tag.
    ByteBuilder frame(18);
    frame.put(0, d.type).put(2, d.hdop).put(4, d.timeMs).put(6, d.speed).put(8, d.speedAccuracy);
    frame.put(10, d.latitude).put(12, d.longitude).put(14, d.heading).put(16, d.satellites);
    return withGpyChecksum(frame, d.spoilChecksum);
}

inline std::string gpyOtherFrame(std::uint8_t type, std::uint16_t length) {
    // The frame is at least 4 bytes, so the type and length fields fit, but the length field keeps
    // the requested value even below 4. It has no checksum.
    return ByteBuilder(length < 4 ? 4 : length).put(0, type).put(2, length).bytes();
}

}  // namespace velarun::testing
