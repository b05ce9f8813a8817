#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velarun {

struct FitFileHeader {
    std::size_t headerSize = 0;
    std::uint32_t dataSize = 0;  // bytes of messages after the header, before the file checksum
};

enum class FitHeaderCheck { ok, notFit, badChecksum };

struct FitHeaderResult {
    FitHeaderCheck check = FitHeaderCheck::notFit;
    FitFileHeader header;
};

// Reads the header at the start of bytes. A 14-byte (or longer) header may carry its
// own checksum; 0 there means the writer did not compute one.
FitHeaderResult readFitFileHeader(std::span<const std::uint8_t> bytes);

}  // namespace velarun
