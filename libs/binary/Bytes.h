/*
 * Reads and writes fixed-width integers, 32-bit floats and NUL-ended text at byte offsets in a
 * span, in either byte order. The named helpers such as readU16le and putI32be forward to readLe,
 * readBe, putLe and putBe, which in turn forward to the two templates in bytes, so the single
 * check in fits guards every integer access. Reads assemble the value byte by byte in an unsigned
 * type and writes split it the same way, so the host's byte order never matters.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

// Little- and big-endian fields of binary records and frames. Every access is checked against
// the span: a field that does not lie wholly inside reads as 0 (a text as far as it reaches)
// and a write outside is dropped, so a short or damaged record can never be read or written
// past its end.
namespace velarun {

using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

namespace bytes {

enum class Endian { Little, Big };

// Tests offset <= size before subtracting, so size - offset can never wrap. Size 4 with offset 6
// fails at once, and size 4, offset 2, width 4 fails because 2 < 4.
inline bool fits(std::size_t size, std::size_t offset, std::size_t width) {
    return offset <= size && size - offset >= width;
}

template <typename T, Endian E>
T field(ByteSpan data, std::size_t offset) {
    static_assert(std::is_integral_v<T>);
    if (!fits(data.size(), offset, sizeof(T))) return T{0};
    // The unsigned type keeps the shifts free of signed overflow. The final cast yields the
    // two's-complement value, so bytes FF FF read as int16 give -1.
    std::make_unsigned_t<T> value = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k) {
        // Bytes are taken from most to least significant, so little-endian starts at the field's
        // last byte. For bytes 34 12 at offset 0, a little-endian uint16 reads 12 and then 34,
        // giving 0x1234, while big-endian gives 0x3412.
        const std::size_t at = E == Endian::Little ? offset + sizeof(T) - 1 - k : offset + k;
        value = static_cast<std::make_unsigned_t<T>>((value << 8) | data[at]);
    }
    return static_cast<T>(value);
}

template <typename T, Endian E>
void putField(MutableByteSpan data, std::size_t offset, T value) {
    static_assert(std::is_integral_v<T>);
    if (!fits(data.size(), offset, sizeof(T))) return;
    // The lowest byte goes to offset for little-endian or to the field's last byte for big-endian.
    // The value then shifts right by 8 for each following byte.
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t k = 0; k < sizeof(T); ++k) {
        const std::size_t at = E == Endian::Little ? offset + k : offset + sizeof(T) - 1 - k;
        data[at] = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
}

}  // namespace bytes

// Any integer field, for code that picks the type itself.
template <typename T>
T readLe(ByteSpan d, std::size_t at) { return bytes::field<T, bytes::Endian::Little>(d, at); }
template <typename T>
T readBe(ByteSpan d, std::size_t at) { return bytes::field<T, bytes::Endian::Big>(d, at); }
template <typename T>
void putLe(MutableByteSpan d, std::size_t at, T v) { bytes::putField<T, bytes::Endian::Little>(d, at, v); }
template <typename T>
void putBe(MutableByteSpan d, std::size_t at, T v) { bytes::putField<T, bytes::Endian::Big>(d, at, v); }

inline std::uint8_t readU8(ByteSpan d, std::size_t at) { return readLe<std::uint8_t>(d, at); }
inline std::int8_t readI8(ByteSpan d, std::size_t at) { return readLe<std::int8_t>(d, at); }
inline std::uint16_t readU16le(ByteSpan d, std::size_t at) { return readLe<std::uint16_t>(d, at); }
inline std::int16_t readI16le(ByteSpan d, std::size_t at) { return readLe<std::int16_t>(d, at); }
inline std::uint32_t readU32le(ByteSpan d, std::size_t at) { return readLe<std::uint32_t>(d, at); }
inline std::int32_t readI32le(ByteSpan d, std::size_t at) { return readLe<std::int32_t>(d, at); }
inline std::int64_t readI64le(ByteSpan d, std::size_t at) { return readLe<std::int64_t>(d, at); }
// Reinterprets the 32 bits as a float, so a read out of range yields 0.0f.
inline float readF32le(ByteSpan d, std::size_t at) { return std::bit_cast<float>(readU32le(d, at)); }
inline std::uint16_t readU16be(ByteSpan d, std::size_t at) { return readBe<std::uint16_t>(d, at); }
inline std::int16_t readI16be(ByteSpan d, std::size_t at) { return readBe<std::int16_t>(d, at); }
inline std::uint32_t readU32be(ByteSpan d, std::size_t at) { return readBe<std::uint32_t>(d, at); }
inline std::int32_t readI32be(ByteSpan d, std::size_t at) { return readBe<std::int32_t>(d, at); }

// For a single byte both orders are the same, so putU8 takes the little-endian path.
inline void putU8(MutableByteSpan d, std::size_t at, std::uint8_t v) { putLe(d, at, v); }
inline void putU16le(MutableByteSpan d, std::size_t at, std::uint16_t v) { putLe(d, at, v); }
inline void putI16le(MutableByteSpan d, std::size_t at, std::int16_t v) { putLe(d, at, v); }
inline void putU32le(MutableByteSpan d, std::size_t at, std::uint32_t v) { putLe(d, at, v); }
inline void putI32le(MutableByteSpan d, std::size_t at, std::int32_t v) { putLe(d, at, v); }
inline void putU16be(MutableByteSpan d, std::size_t at, std::uint16_t v) { putBe(d, at, v); }
inline void putI16be(MutableByteSpan d, std::size_t at, std::int16_t v) { putBe(d, at, v); }
inline void putU32be(MutableByteSpan d, std::size_t at, std::uint32_t v) { putBe(d, at, v); }
inline void putI32be(MutableByteSpan d, std::size_t at, std::int32_t v) { putBe(d, at, v); }

// A text field of fixed width: the characters up to the first NUL, at most `width` of them.
inline std::string readText(ByteSpan d, std::size_t at, std::size_t width) {
    // An offset at or past the end gives an empty string. Otherwise at most width bytes, cut to
    // what remains of the span, are searched for a NUL.
    if (at >= d.size()) return {};
    const std::size_t available = std::min(width, d.size() - at);
    const auto* first = reinterpret_cast<const char*>(d.data() + at);
    const auto* nul = static_cast<const char*>(std::memchr(first, '\0', available));
    // With no NUL in range the string takes every available byte. Bytes after the first NUL are
    // dropped, so a width of 8 over "AB\0CD" gives "AB".
    return std::string(first, nul != nullptr ? static_cast<std::size_t>(nul - first) : available);
}

}  // namespace velarun
