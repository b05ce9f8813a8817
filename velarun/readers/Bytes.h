#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace velarun {

// Fields of binary records. Every read is checked against the bytes at hand: a field that
// would reach past the end reads as 0 (or an empty text), so a short or damaged record can
// never make a reader look outside its buffer.
using ByteSpan = std::span<const std::uint8_t>;

namespace bytes_detail {

template <typename Unsigned>
Unsigned littleEndian(ByteSpan bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Unsigned)) return 0;
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        value = static_cast<Unsigned>(value | static_cast<Unsigned>(Unsigned{bytes[offset + i]} << (8 * i)));
    return value;
}

}  // namespace bytes_detail

inline std::uint8_t readU8(ByteSpan b, std::size_t at) { return bytes_detail::littleEndian<std::uint8_t>(b, at); }
inline std::uint16_t readU16le(ByteSpan b, std::size_t at) { return bytes_detail::littleEndian<std::uint16_t>(b, at); }
inline std::int16_t readI16le(ByteSpan b, std::size_t at) { return static_cast<std::int16_t>(readU16le(b, at)); }
inline std::uint32_t readU32le(ByteSpan b, std::size_t at) { return bytes_detail::littleEndian<std::uint32_t>(b, at); }
inline std::int32_t readI32le(ByteSpan b, std::size_t at) { return static_cast<std::int32_t>(readU32le(b, at)); }
inline std::int64_t readI64le(ByteSpan b, std::size_t at) {
    return static_cast<std::int64_t>(bytes_detail::littleEndian<std::uint64_t>(b, at));
}
inline float readF32le(ByteSpan b, std::size_t at) { return std::bit_cast<float>(readU32le(b, at)); }

// A text field of fixed width: the characters up to the first NUL, at most `width` of them.
inline std::string readText(ByteSpan b, std::size_t at, std::size_t width) {
    if (at >= b.size()) return {};
    const std::size_t available = std::min(width, b.size() - at);
    const auto* first = reinterpret_cast<const char*>(b.data() + at);
    const auto* nul = static_cast<const char*>(std::memchr(first, '\0', available));
    return std::string(first, nul != nullptr ? static_cast<std::size_t>(nul - first) : available);
}

}  // namespace velarun
