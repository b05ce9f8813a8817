#pragma once
// The binary logs converted by -F: SBP files (32-byte records, optionally after a 64-byte header)
// and SBN files (a stream of SiRF binary frames).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "libs/binary/CompactRecord.h"
#include "orvosync/Nmea.h"

namespace orvosync {

inline constexpr std::size_t kSbpHeaderBytes = 64;
inline constexpr std::size_t kSbpRecordBytes = velarun::kCompactRecordSize;
inline constexpr std::size_t kMaxSbpFileBytes = 4194304;

// An SBP file begins with its header when bytes 2 and 3 are a frame start.
bool HasSbpHeader(std::span<const std::uint8_t> file);
// The records after the header, whole ones only.
std::span<const std::uint8_t> SbpRecords(std::span<const std::uint8_t> file);
LogFix DecodeSbpRecord(std::span<const std::uint8_t> record);
std::vector<LogFix> DecodeSbpFile(std::span<const std::uint8_t> file);

struct SbnScan {
    std::vector<LogFix> fixes;  // one per geodetic message
    int badFrames = 0;          // wrong checksum, wrong end mark or cut short
};
SbnScan ScanSbnFile(std::span<const std::uint8_t> file);

// Writes name_0001.sbp, name_0002.sbp, ...: a new part at every record that starts a track, each
// part headed by the file's header when it has one. 0 or a file error.
int SplitSbpFile(std::span<const std::uint8_t> file, const std::string& name);

}  // namespace orvosync
