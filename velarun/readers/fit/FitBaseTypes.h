#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velarun {

// What a FIT base type byte says about the bytes of one field element. The low five
// bits number the type; the top bit only tells whether byte order matters.
struct FitBaseTypeInfo {
    std::uint8_t size = 1;
    bool isSigned = false;
    bool isFloat = false;
    bool isNumeric = true;     // false for strings and raw byte arrays
    std::uint64_t invalid = 0;  // the raw bit pattern that means "no value"
};

std::optional<FitBaseTypeInfo> fitBaseTypeInfo(std::uint8_t baseType);

// The first element of a numeric field, or nothing when the field is too short, not
// numeric, or holds the base type's invalid value (or a float that is not finite).
std::optional<double> readFitNumber(std::span<const std::uint8_t> bytes, std::uint8_t baseType,
                                    bool bigEndian);

// A string field: the bytes up to the first NUL.
std::string readFitString(std::span<const std::uint8_t> bytes);

}  // namespace velarun
