#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace velarun::testing {

// Builds binary fixtures: little-endian fields written at given offsets, the buffer growing
// (zero-filled) as needed.
class ByteBuilder {
public:
    ByteBuilder() = default;
    explicit ByteBuilder(std::size_t size) : bytes_(size, '\0') {}

    template <typename T>
    ByteBuilder& put(std::size_t offset, T value) {
        static_assert(std::is_integral_v<T>);
        grow(offset + sizeof(T));
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes_[offset + i] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF);
        return *this;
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

    std::size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }

private:
    void grow(std::size_t size) {
        if (bytes_.size() < size) bytes_.resize(size, '\0');
    }
    std::string bytes_;
};

}  // namespace velarun::testing
