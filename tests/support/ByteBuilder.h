#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace velarun::testing {

using ByteVector = std::vector<std::uint8_t>;

// Builds binary fixtures: little- or big-endian fields written at given offsets, the buffer
// growing (zero-filled) as needed. Written independently of the readers' byte fields, so that
// a fault there is not mirrored here.
class ByteBuilder {
public:
    ByteBuilder() = default;
    explicit ByteBuilder(std::size_t size) : bytes_(size, '\0') {}

    template <typename T>
    ByteBuilder& put(std::size_t offset, T value) {
        return putOrdered(offset, value, false);
    }
    template <typename T>
    ByteBuilder& putBe(std::size_t offset, T value) {
        return putOrdered(offset, value, true);
    }
    ByteBuilder& text(std::size_t offset, const std::string& value) {
        grow(offset + value.size());
        std::memcpy(bytes_.data() + offset, value.data(), value.size());
        return *this;
    }
    ByteBuilder& append(const std::string& more) {
        bytes_ += more;
        return *this;
    }
    // Cuts the fixture short (or pads it with zeros) to exactly `size` bytes.
    ByteBuilder& resize(std::size_t size) {
        bytes_.resize(size, '\0');
        return *this;
    }

    std::size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }
    ByteVector vector() const { return ByteVector(bytes_.begin(), bytes_.end()); }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }

private:
    template <typename T>
    ByteBuilder& putOrdered(std::size_t offset, T value, bool bigEndian) {
        static_assert(std::is_integral_v<T>);
        grow(offset + sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            const std::size_t at = offset + (bigEndian ? sizeof(T) - 1 - i : i);
            bytes_[at] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF);
        }
        return *this;
    }
    void grow(std::size_t size) {
        if (bytes_.size() < size) bytes_.resize(size, '\0');
    }
    std::string bytes_;
};

inline ByteVector concat(std::initializer_list<ByteVector> parts) {
    ByteVector all;
    for (const ByteVector& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::string asText(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace velarun::testing
