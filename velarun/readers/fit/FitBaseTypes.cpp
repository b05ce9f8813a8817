/*
 * Describes the FIT base types and reads raw field bytes as numbers or strings. fitBaseTypeInfo
 * maps a base-type byte to its size, signedness, float and numeric flags and invalid value.
 * readFitNumber uses that description to assemble the bytes in the given byte order, reject the
 * invalid value and convert the rest to double.
 */
#include "velarun/readers/fit/FitBaseTypes.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velarun {

namespace {

// Only the low 5 bits name the type, so flags in the higher bits of the byte do not change the
// lookup.
constexpr std::uint8_t kBaseTypeNumberMask = 0x1F;

FitBaseTypeInfo integer(std::uint8_t size, bool isSigned, std::uint64_t invalid) {
    // Integers are numeric and not float; only their size, signedness and invalid value vary.
    return FitBaseTypeInfo{size, isSigned, false, true, invalid};
}

std::uint64_t readRaw(std::span<const std::uint8_t> bytes, std::uint8_t size, bool bigEndian) {
    std::uint64_t raw = 0;
    for (std::uint8_t i = 0; i < size; ++i) {
        // Bytes are shifted in most significant first: from bytes[0] in big-endian order,
        // otherwise from bytes[size - 1]. Little-endian {0x34, 0x12} gives 0x1234.
        const std::uint8_t byte = bigEndian ? bytes[i] : bytes[size - 1 - i];
        raw = (raw << 8) | byte;
    }
    return raw;
}

double toSigned(std::uint64_t raw, std::uint8_t size) {
    const unsigned bits = size * 8u;
    const std::uint64_t signBit = std::uint64_t{1} << (bits - 1);
    // Sign-extends values narrower than 64 bits, so size 2 with raw 0xFFFE gives -2. The guard
    // keeps the shift below 64 bits, and a 64-bit value needs no extension.
    if (bits < 64 && (raw & signBit) != 0) raw |= ~((std::uint64_t{1} << bits) - 1);
    return static_cast<double>(static_cast<std::int64_t>(raw));
}

}  // namespace

std::optional<FitBaseTypeInfo> fitBaseTypeInfo(std::uint8_t baseType) {
    switch (baseType & kBaseTypeNumberMask) {
        case 0: return integer(1, false, 0xFF);                      // enum
        case 1: return integer(1, true, 0x7F);                       // sint8
        case 2: return integer(1, false, 0xFF);                      // uint8
        case 3: return integer(2, true, 0x7FFF);                     // sint16
        case 4: return integer(2, false, 0xFFFF);                    // uint16
        case 5: return integer(4, true, 0x7FFFFFFF);                 // sint32
        case 6: return integer(4, false, 0xFFFFFFFF);                // uint32
        case 7: return FitBaseTypeInfo{1, false, false, false, 0};   // string
        case 8: return FitBaseTypeInfo{4, false, true, true, 0xFFFFFFFF};  // float32
        case 9: return FitBaseTypeInfo{8, false, true, true, 0xFFFFFFFFFFFFFFFF};  // float64
        // The z types mark invalid with 0, so a raw zero reads as no value.
        case 10: return integer(1, false, 0);                        // uint8z
        case 11: return integer(2, false, 0);                        // uint16z
        case 12: return integer(4, false, 0);                        // uint32z
        case 13: return FitBaseTypeInfo{1, false, false, false, 0xFF};  // byte
        case 14: return integer(8, true, 0x7FFFFFFFFFFFFFFF);        // sint64
        case 15: return integer(8, false, 0xFFFFFFFFFFFFFFFF);       // uint64
        case 16: return integer(8, false, 0);                        // uint64z
        default: return std::nullopt;
    }
}

std::optional<double> readFitNumber(std::span<const std::uint8_t> bytes, std::uint8_t baseType,
                                    bool bigEndian) {
    const auto info = fitBaseTypeInfo(baseType);
    // Unknown types, strings, byte arrays and spans shorter than the type all give no value.
    if (!info || !info->isNumeric || bytes.size() < info->size) return std::nullopt;
    const std::uint64_t raw = readRaw(bytes, info->size, bigEndian);
    // The invalid value is compared on the raw bits, before any sign or float conversion.
    if (raw == info->invalid) return std::nullopt;
    if (info->isFloat) {
        const double value = info->size == 4
                                 ? static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(raw)))
                                 : std::bit_cast<double>(raw);
        // NaN and infinite floats also give no value.
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
    if (info->isSigned) return toSigned(raw, info->size);
    return static_cast<double>(raw);
}

std::string readFitString(std::span<const std::uint8_t> bytes) {
    // The string ends at the first zero byte, or takes the whole span when there is none.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return std::string(bytes.begin(), end);
}

}  // namespace velarun
