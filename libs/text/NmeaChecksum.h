#pragma once

#include <cstdint>
#include <string_view>

namespace velarun {

// XOR of the characters of a sentence body (between "$" and "*").
inline std::uint8_t nmeaChecksum(std::string_view body) {
    std::uint8_t sum = 0;
    for (char c : body) sum = static_cast<std::uint8_t>(sum ^ static_cast<std::uint8_t>(c));
    return sum;
}

}  // namespace velarun
