#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// Little- and big-endian fields of binary records and frames. Every access is checked against
// the span: a field that does not lie wholly inside reads as 0 and a write outside is dropped,
// so a short or damaged record can never be read or written past its end.
namespace velarun::bytes {

using ConstBytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

enum class Endian { Little, Big };

template <typename T, Endian E>
T field(ConstBytes data, std::size_t offset) {
    static_assert(std::is_integral_v<T>);
    if (offset > data.size() || data.size() - offset < sizeof(T)) return T{0};
    std::make_unsigned_t<T> value = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k) {
        const std::size_t at = E == Endian::Little ? offset + sizeof(T) - 1 - k : offset + k;
        value = static_cast<std::make_unsigned_t<T>>((value << 8) | data[at]);
    }
    return static_cast<T>(value);
}

template <typename T, Endian E>
void putField(MutableBytes data, std::size_t offset, T value) {
    static_assert(std::is_integral_v<T>);
    if (offset > data.size() || data.size() - offset < sizeof(T)) return;
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t k = 0; k < sizeof(T); ++k) {
        const std::size_t at = E == Endian::Little ? offset + k : offset + sizeof(T) - 1 - k;
        data[at] = static_cast<std::uint8_t>(bits & 0xFF);
        bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
    }
}

inline std::uint8_t u8(ConstBytes d, std::size_t at) { return field<std::uint8_t, Endian::Little>(d, at); }
inline std::int8_t i8(ConstBytes d, std::size_t at) { return field<std::int8_t, Endian::Little>(d, at); }
inline std::uint16_t u16le(ConstBytes d, std::size_t at) { return field<std::uint16_t, Endian::Little>(d, at); }
inline std::int16_t i16le(ConstBytes d, std::size_t at) { return field<std::int16_t, Endian::Little>(d, at); }
inline std::uint32_t u32le(ConstBytes d, std::size_t at) { return field<std::uint32_t, Endian::Little>(d, at); }
inline std::int32_t i32le(ConstBytes d, std::size_t at) { return field<std::int32_t, Endian::Little>(d, at); }
inline std::uint16_t u16be(ConstBytes d, std::size_t at) { return field<std::uint16_t, Endian::Big>(d, at); }
inline std::int16_t i16be(ConstBytes d, std::size_t at) { return field<std::int16_t, Endian::Big>(d, at); }
inline std::uint32_t u32be(ConstBytes d, std::size_t at) { return field<std::uint32_t, Endian::Big>(d, at); }
inline std::int32_t i32be(ConstBytes d, std::size_t at) { return field<std::int32_t, Endian::Big>(d, at); }

inline void putU8(MutableBytes d, std::size_t at, std::uint8_t v) { putField<std::uint8_t, Endian::Little>(d, at, v); }
inline void putU16le(MutableBytes d, std::size_t at, std::uint16_t v) {
    putField<std::uint16_t, Endian::Little>(d, at, v);
}
inline void putI16le(MutableBytes d, std::size_t at, std::int16_t v) {
    putField<std::int16_t, Endian::Little>(d, at, v);
}
inline void putU32le(MutableBytes d, std::size_t at, std::uint32_t v) {
    putField<std::uint32_t, Endian::Little>(d, at, v);
}
inline void putI32le(MutableBytes d, std::size_t at, std::int32_t v) {
    putField<std::int32_t, Endian::Little>(d, at, v);
}
inline void putU16be(MutableBytes d, std::size_t at, std::uint16_t v) { putField<std::uint16_t, Endian::Big>(d, at, v); }
inline void putI16be(MutableBytes d, std::size_t at, std::int16_t v) { putField<std::int16_t, Endian::Big>(d, at, v); }
inline void putU32be(MutableBytes d, std::size_t at, std::uint32_t v) { putField<std::uint32_t, Endian::Big>(d, at, v); }
inline void putI32be(MutableBytes d, std::size_t at, std::int32_t v) { putField<std::int32_t, Endian::Big>(d, at, v); }

}  // namespace velarun::bytes
