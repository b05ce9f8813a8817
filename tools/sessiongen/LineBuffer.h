#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velarun::sessiongen {

// Builds the text of one epoch in a fixed buffer with hand-made number formatting: far faster
// than printf for millions of numbers, and free of any locale.
class LineBuffer {
public:
    static constexpr std::size_t kCapacity = 4096;

    void clear() { size_ = 0; }
    const char* data() const { return text_; }
    std::size_t size() const { return size_; }

    void append(char c) { text_[size_++] = c; }
    void append(std::string_view text);
    // At least minDigits digits, zero-padded.
    void appendUnsigned(std::uint64_t value, int minDigits = 1);
    // A value of 0 or more rounded to `decimals` places (at most 9), the whole part zero-padded
    // to minWholeDigits.
    void appendFixed(double value, int decimals, int minWholeDigits = 1);
    // The same for any sign: a "-" before a value that does not round to 0.
    void appendSignedFixed(double value, int decimals);

private:
    char text_[kCapacity];
    std::size_t size_ = 0;
};

}  // namespace velarun::sessiongen
