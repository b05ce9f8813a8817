/*
 * Checks that the bytes start with a FIT file header and extracts its size and declared data size.
 * The header must be at least 12 bytes long, fit within the span, and carry the ".FIT" signature
 * in bytes 8 to 11; otherwise the result stays notFit.
 */
#include "velarun/readers/fit/FitFileHeader.h"

#include "libs/binary/Bytes.h"
#include "velarun/readers/fit/FitCrc.h"

namespace velarun {

namespace {

constexpr std::size_t kMinimumHeaderSize = 12;
constexpr std::size_t kHeaderWithChecksumSize = 14;

bool hasSignature(std::span<const std::uint8_t> bytes) {
    return bytes[8] == '.' && bytes[9] == 'F' && bytes[10] == 'I' && bytes[11] == 'T';
}

}  // namespace

FitHeaderResult readFitFileHeader(std::span<const std::uint8_t> bytes) {
    FitHeaderResult result;
    if (bytes.size() < kMinimumHeaderSize) return result;
    const std::size_t headerSize = bytes[0];
    if (headerSize < kMinimumHeaderSize || headerSize > bytes.size() || !hasSignature(bytes)) return result;
    if (headerSize >= kHeaderWithChecksumSize) {
        const auto stored = readU16le(bytes, 12);
        // A stored value of 0 is accepted without checking; any other value must equal the
        // checksum of the first 12 bytes.
        if (stored != 0 && stored != fitCrc16(bytes.first(12))) {
            result.check = FitHeaderCheck::badChecksum;
            return result;
        }
    }
    result.check = FitHeaderCheck::ok;
    result.header.headerSize = headerSize;
    result.header.dataSize = readU32le(bytes, 4);
    return result;
}

}  // namespace velarun
